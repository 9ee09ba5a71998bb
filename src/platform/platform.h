// The few calls that differ between POSIX and Windows: the program's own file, loading the
// engine library, starting programs (the restart among them) and opening files or addresses,
// thread priority, and the one error message that must be shown before the engine (and so any
// window) exists. The player's files are read and written through files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// Absolute path of the running program, and the folder it lies in.
std::string ProgramFile();
std::string ProgramDirectory();

// Dynamic libraries; nullptr when the library or the symbol cannot be found.
void* LibraryOpen(const std::string& path);
void* LibrarySymbol(void* library, const char* name);

// Starts a program detached from this one (no shell, no arguments). False when it cannot start.
bool StartDetached(const std::string& program);

// Opens a file with the desktop's opener (xdg-open on Linux, the shell's "open" on Windows),
// the path passed as a single argument, never through a command string. On Linux an Internet
// Shortcut file (".url") opens its http or https address; any other address is refused.
bool OpenWithShell(const std::string& path);

#ifndef _WIN32
// The http or https address of an Internet Shortcut file; empty when it has none.
std::string ShortcutAddress(const std::string& path);
#endif

// Gives the calling thread the lowest scheduling priority.
void LowestThreadPriority();

// Reports an error without the engine: standard error, and a dialog where a display exists.
// Returns when the dialog has been closed; the dialog ends with this process if it is killed.
void ShowStartupError(const std::string& text, const std::string& caption);

// While one of these lives, a process that this one forks (a library's helper process, such as
// the window system's message box) is killed when this process ends, so a box never outlives the
// game. On Linux; elsewhere a box belongs to the process that shows it anyway.
class TForkedHelpersEndWithUs {
public:
    TForkedHelpersEndWithUs();
    ~TForkedHelpersEndWithUs();
    TForkedHelpersEndWithUs(const TForkedHelpersEndWithUs&) = delete;
    TForkedHelpersEndWithUs& operator=(const TForkedHelpersEndWithUs&) = delete;
};

}  // namespace Platform
