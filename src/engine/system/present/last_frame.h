// For the tests: the last frame the game drew, written as a picture on request. With
// COOPWARD_TEST_LAST_FRAME=path set, a file at path + ".request" asks for it: the frame's
// recording is drawn again into a picture of its own on the window's renderer and written to
// path as a BMP (whole before it appears there), then the request goes. Unset, nothing is read.
#pragma once

#include <SDL.h>

#include "engine/system/present/draw_list.h"

// Looks for a request (one file check) and answers it. frame: null when no frame was drawn on
// the current renderer yet, which answers with no picture.
void WriteLastFrameIfAsked(SDL_Renderer* renderer, SDL_Window* window, const TDrawList* frame);
