// The one main window, its renderer, and where the field lies in it. Windowed, the client area
// is the field and keeps its size; full screen covers the display (SDL's desktop full screen)
// with the field letterboxed at the display's resolution. The window manager is told the window
// is resizable only so that it gives it a maximize button (the game's way to full screen).
#pragma once

#include <SDL.h>

#include <string_view>

#include "engine/system/basics/field.h"
#include "engine/system/present/presenter.h"

class TWindow {
public:
    // A hidden window centred on the screen with a client area of width x height. False when
    // there is no display.
    bool Create(std::string_view caption, int width, int height);
    // Shows the window, minimised when asked: window managers may ignore a minimise that comes
    // right after the window first appears, so it is asked again (see KeepMinimising). The
    // renderer is made before the window appears.
    void Show(bool minimized, TPresenter& presenter);
    // From the event pump: a window that should start minimised and is not yet is asked again,
    // a few times a second for a few seconds, until the window manager has done it.
    void KeepMinimising();
    // The window manager minimised the window, or the player brought it back: stop asking.
    void MinimisingDone() { minimiseTries = 0; }
    void Destroy();

    // Makes sure there is a window and a renderer (the presenter's choice) and puts the window in
    // the given mode. False when no window or renderer can be made.
    bool Open(bool windowed, TPresenter& presenter);

    SDL_Window* Handle() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }

    // The field in the renderer's output pixels (what is drawn) and in window coordinates
    // (what the pointer reports); the two differ on high-density displays.
    TFieldPlacement FieldInOutput() const;
    TFieldPlacement FieldInWindow() const;

    // left, top, width, height of the field in screen pixels.
    void FieldOnScreen(int rect[4]) const;

    // After the window manager resized a window that is neither full screen nor maximised:
    // back to the field's size, a single fixed border.
    void KeepFieldSize();

private:
    bool MakeRenderer(TPresenter& presenter);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int minimiseTries = 0;    // asks left
    Uint32 lastMinimise = 0;  // SDL ticks of the last ask
};

// Starts SDL's video; false (reported) when there is no display.
bool StartVideo();
