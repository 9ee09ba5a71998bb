// The one seam between the game and its engine: the table of engine operations.
//
// The engine library (SYSTEM.so / SYSTEM.dll) exports every operation below as a C
// function of the same name. At start-up the program looks each one up by name,
// fills a TEngineTable and hands it to LibInit. Tests hand LibInit a fake table
// instead. Nothing in this header knows about SDL.
//
// World units: x -16 (left) .. 16 (right), y -12 (bottom) .. 12 (top), 25 pixels each.
// Texts are 8-bit strings in the game's encoding, Windows-1252 (docs/formats.md).
#pragma once

#include <cstdint>

struct TVec2 {
    float x, y;
};

struct TVec3 {
    float x, y, z;
};

// Window events reported by iWindowEvent.
enum TWindowEventKind : int {
    weNone = 0,
    weClose = 1,       // the close button or the window manager asks the window to close
    weMinimize = 2,    // the window was minimised
    weMaximize = 3,    // the maximize button or a double click on the title bar
    weActivate = 4,    // the window became the active window
    weDeactivate = 5,  // another window became the active one
    weRestore = 6,     // the minimised window was brought back
};

// X(return type, name, parameter list, argument list)
#define COOPWARD_ENGINE_OPERATIONS(X)                                                                       \
    /* camera */                                                                                            \
    X(int, iCameraCreate, (float x, float y, float width, float height), (x, y, width, height))             \
    X(void, iCameraLocationSet, (int camera, const TVec3* location), (camera, location))                    \
    X(void, iCameraFovSet, (int camera, float degrees), (camera, degrees))                                  \
    /* pictures and sprites */                                                                              \
    X(int, iTextureCreate, (const char* file), (file))                                                      \
    X(void, iTextureDestroy, (int texture), (texture))                                                      \
    X(int, iSpriteCreate, (const char* mesh, int camera), (mesh, camera))                                   \
    X(void, iSpriteTextureSwap, (int sprite, int texture), (sprite, texture))                               \
    X(void, iSpriteTextureSet, (int sprite, int texture), (sprite, texture))                                \
    X(void, iSpriteScaleSet, (int sprite, const TVec2* scale), (sprite, scale))                             \
    X(void, iSpriteLocationSet, (int sprite, const TVec2* location), (sprite, location))                    \
    X(void, iSpriteLocation, (int sprite, TVec2* location), (sprite, location))                             \
    X(void, iSpriteOrientationSet, (int sprite, float degrees), (sprite, degrees))                          \
    X(void, iSpritePrioritySet, (int sprite, int priority), (sprite, priority))                             \
    X(void, iSpriteShow, (int sprite), (sprite))                                                            \
    X(void, iSpriteHide, (int sprite), (sprite))                                                            \
    X(void, iSpriteRender, (int sprite, int mode), (sprite, mode))                                          \
    X(void, iSpriteDestroy, (int sprite), (sprite))                                                         \
    /* sound effects */                                                                                     \
    X(int, iSoundCreate, (const char* file, int flags), (file, flags))                                      \
    X(void, iSoundPlayNow, (int sound, int flags), (sound, flags))                                          \
    X(void, iSoundPlay, (int sound, int loops), (sound, loops))                                             \
    X(void, iSoundStop, (int sound, int flags), (sound, flags))                                             \
    /* text */                                                                                              \
    X(int, iFontCreate, (const char* file, int camera), (file, camera))                                     \
    X(void, iPrintColorSet, (float r, float g, float b, float a), (r, g, b, a))                             \
    X(void, iPrint, (const char* text, const TVec2* location, const TVec2* scale, float spacing, int font), \
      (text, location, scale, spacing, font))                                                               \
    X(void, iPrintCentered,                                                                                 \
      (const char* text, const TVec2* location, const TVec2* scale, float spacing, int font, int mode),     \
      (text, location, scale, spacing, font, mode))                                                         \
    X(void, iPrintsHide, (), ())                                                                            \
    /* keyboard: PC scan codes, extended keys + 128 */                                                      \
    X(int, iKeyDown, (int code), (code))                                                                    \
    X(int, iKeyClick, (int code), (code))                                                                   \
    X(void, iEscEnable, (int enable), (enable))                                                             \
    /* game controllers, all open pads as one: buttons and axes of engine/pad_codes.h */                    \
    X(int, iPadButtonDown, (int button), (button))                                                          \
    X(int, iPadButtonClick, (int button), (button))                                                         \
    X(float, iPadAxis, (int axis), (axis))                                                                  \
    X(int, iPadCount, (), ())                                                                               \
    /* mouse: fractions 0..1 of the field from its top left corner */                                       \
    X(float, iMouseX, (), ())                                                                               \
    X(float, iMouseY, (), ())                                                                               \
    X(int, iMouseButtonClick, (int button), (button))                                                       \
    X(void, iMouseReset, (const TVec2* fraction), (fraction))                                               \
    X(void, iWindowsMouseHide, (int hide), (hide))                                                          \
    /* time and end */                                                                                      \
    X(double, iSystemTimer, (), ())                                                                         \
    X(void, iExit, (), ())                                                                                  \
    /* particles; emitter locations are scene units: world = (x * 16 / 5, y * 12 / 5) */                    \
    X(int, iParticleCreate, (const char* texture, int count), (texture, count))                             \
    X(void, iParticleRenderModeSet, (int particles, int mode), (particles, mode))                           \
    X(void, iParticleGravitySet, (int particles, const TVec3* gravity), (particles, gravity))               \
    X(void, iParticleAirResistanceSet, (int particles, float resistance), (particles, resistance))          \
    X(void, iParticleColorSet, (int particles, const TVec3* from, const TVec3* to), (particles, from, to))  \
    X(void, iParticleLifeTimeSet, (int particles, float seconds), (particles, seconds))                     \
    X(void, iParticleShow, (int particles), (particles))                                                    \
    X(int, iParticleEmitterCreate, (int particles), (particles))                                            \
    X(void, iParticleEmitterLocationSet, (int emitter, const TVec3* location), (emitter, location))         \
    X(void, iParticleEmitterDirectionSet, (int emitter, const TVec3* from, const TVec3* to),                \
      (emitter, from, to))                                                                                  \
    X(void, iParticleEmitterScaleSet, (int emitter, const TVec2* from, const TVec2* to),                    \
      (emitter, from, to))                                                                                  \
    X(void, iParticleEmitterEmit, (int emitter, int count, int mode), (emitter, count, mode))               \
    X(void, iParticleEmitterDestroy, (int emitter), (emitter))                                              \
    X(void, iParticleDestroy, (int particles), (particles))                                                 \
    /* module player */                                                                                     \
    X(int, SongLoadFromFile, (const char* file), (file))                                                    \
    X(int, SongLoadFromResource, (const char* name), (name))                                                \
    X(void, SongPlay, (int song), (song))                                                                   \
    X(int, SongGetOrder, (int song), (song))                                                                \
    X(void, SongFree, (int song), (song))                                                                   \
    /* window layer: the one main window, its events, the system cursor, message boxes */                   \
    X(int, iWindowCreate, (const char* caption, int clientWidth, int clientHeight),                         \
      (caption, clientWidth, clientHeight))                                                                 \
    X(void, iWindowShow, (int minimized), (minimized))                                                      \
    X(void, iWindowDestroy, (), ())                                                                         \
    X(int, iWindowEvent, (), ())                                                                            \
    X(void, iWindowFieldRect, (int* rect), (rect))                                                          \
    X(void, iCursorPos, (int* xy), (xy))                                                                    \
    X(void, iCursorPosSet, (int x, int y), (x, y))                                                          \
    X(void, iMessageBox, (const char* text, const char* caption), (text, caption))                          \
    /* engine loop steps, driven by the loop host */                                                        \
    X(int, iEngineOpen, (int windowed), (windowed))                                                         \
    X(void, iEngineClose, (), ())                                                                           \
    X(void, iFrameBegin, (), ())                                                                            \
    X(void, iRender, (), ())                                                                                \
    X(int, iExitRequested, (), ())                                                                          \
    X(void, iWaitUntil, (double time), (time))

#define COOPWARD_ENGINE_FIELD(ret, name, params, args) ret(*name) params;

struct TEngineTable {
    COOPWARD_ENGINE_OPERATIONS(COOPWARD_ENGINE_FIELD)
};

#undef COOPWARD_ENGINE_FIELD

// Stores the table for the game's calls. The table must outlive every call.
void LibInit(const TEngineTable* table);

// The table handed to LibInit, or nullptr before LibInit.
const TEngineTable* EngineTable();
