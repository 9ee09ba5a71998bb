// Creating the window and renderer and placing the field in them.
#include "engine/system/present/window.h"

#include <string>

#include "bytes/windows_1252.h"
#include "engine/system/basics/missing_files.h"

bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Ctrl+C and kill must end the program, not arrive as a close request it may refuse.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The close button arrives once, as a window event, not a second time as a quit request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The loop keeps its own 60 Hz pace; the display's refresh must not set the game's speed.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The compositor draws into the window's own pixels: SDL must not put an OpenGL texture
    // behind them, which would bring back the cost the compositor is there to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A full-screen game that loses focus stays where it is rather than minimising itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportOnce(std::string("no display: ") + SDL_GetError());
        return false;
    }
    // Without a display SDL falls back on drivers that show nothing; a game nobody can see is
    // no use, unless somebody asked for such a driver on purpose.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ReportOnce("no display (is DISPLAY set?)");
        return false;
    }
    return true;
}

bool TWindow::Create(std::string_view caption, int width, int height) {
    if (window) {
        SDL_SetWindowTitle(window, Utf8FromWindows1252(caption).c_str());
        return true;
    }
    if (!StartVideo()) return false;
    window = SDL_CreateWindow(Utf8FromWindows1252(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, width > 0 ? width : FieldWidth,
                              height > 0 ? height : FieldHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        ReportOnce(std::string("the window cannot be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, FieldWidth, FieldHeight);
    return true;
}

namespace {
constexpr int MinimiseTries = 30;
constexpr Uint32 MinimiseRetryMs = 100;
}  // namespace

void TWindow::Show(bool minimized, TPresenter& presenter) {
    if (!window) return;
    // The renderer first: an OpenGL one takes from tens of milliseconds to half a second to
    // make, and SDL makes the window anew for it. Once the window is on the screen, whether now
    // or when it is restored from minimised, its first picture must not wait for that.
    MakeRenderer(presenter);
    SDL_ShowWindow(window);
    minimiseTries = 0;
    if (minimized) {
        SDL_MinimizeWindow(window);
        minimiseTries = MinimiseTries;
        lastMinimise = SDL_GetTicks();
    } else if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        SDL_RestoreWindow(window);
    }
}

void TWindow::KeepMinimising() {
    if (!window || minimiseTries == 0) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
        minimiseTries = 0;
        return;
    }
    const Uint32 now = SDL_GetTicks();
    if (now - lastMinimise < MinimiseRetryMs) return;
    lastMinimise = now;
    minimiseTries--;
    SDL_MinimizeWindow(window);
}

void TWindow::Destroy() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
}

bool TWindow::MakeRenderer(TPresenter& presenter) {
    if (renderer) return true;
    renderer = presenter.MakeRenderer(window);
    if (!renderer) {
        ReportOnce(std::string("no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool TWindow::Open(bool windowed, TPresenter& presenter) {
    if (!window && !Create("Coopward", FieldWidth, FieldHeight)) return false;
    if (!MakeRenderer(presenter)) return false;
    if (windowed) {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
            SDL_SetWindowFullscreen(window, 0);
            SDL_SetWindowSize(window, FieldWidth, FieldHeight);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) SDL_ShowWindow(window);
    // Raised to the front, unless it is still to be minimised: a game that starts minimised
    // must not bring itself back.
    if (!windowed && minimiseTries == 0 && !(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED))
        SDL_RaiseWindow(window);
    return true;
}

TFieldPlacement TWindow::FieldInOutput() const {
    int width = FieldWidth, height = FieldHeight;
    if (renderer) SDL_GetRendererOutputSize(renderer, &width, &height);
    return TFieldPlacement::Fit(width, height);
}

TFieldPlacement TWindow::FieldInWindow() const {
    int width = FieldWidth, height = FieldHeight;
    if (window) SDL_GetWindowSize(window, &width, &height);
    return TFieldPlacement::Fit(width, height);
}

void TWindow::FieldOnScreen(int rect[4]) const {
    int x = 0, y = 0;
    if (window) SDL_GetWindowPosition(window, &x, &y);
    const TFieldPlacement field = FieldInWindow();
    rect[0] = x + static_cast<int>(field.left);
    rect[1] = y + static_cast<int>(field.top);
    rect[2] = static_cast<int>(field.Width() + 0.5f);
    rect[3] = static_cast<int>(field.Height() + 0.5f);
}

void TWindow::KeepFieldSize() {
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width != FieldWidth || height != FieldHeight) SDL_SetWindowSize(window, FieldWidth, FieldHeight);
}
