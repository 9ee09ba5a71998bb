// Opening a link file of the game folder (an Internet Shortcut, a page) with the desktop's opener.
#pragma once

#include <functional>
#include <string>

// What opens a game file once it is found, or a web address: the platform's opener; tests put a
// recorder in its place.
extern std::function<bool(const std::string& path)> LinkOpener;

// Opens the game file named path ("moregames.url") when it exists, with no owner window.
// False when it does not exist or could not be opened.
bool OpenLink(const std::string& path);
