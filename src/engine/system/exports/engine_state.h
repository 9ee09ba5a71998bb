// Everything the engine operations work on: one object for the process. It is never destroyed,
// because the audio thread may render music from it until the process ends.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "engine/system/audio/module_song.h"
#include "engine/system/audio/music_player.h"
#include "engine/system/audio/sounds.h"
#include "engine/system/basics/handle_table.h"
#include "engine/system/input/input.h"
#include "engine/system/input/pads.h"
#include "engine/system/pictures/particles.h"
#include "engine/system/pictures/sprites.h"
#include "engine/system/pictures/texture_cache.h"
#include "engine/system/present/presenter.h"
#include "engine/system/present/scene_renderer.h"
#include "engine/system/present/window.h"
#include "engine/system/text/text_layer.h"

struct TEngineState {
    TWindow window;
    TTextureCache textures;
    TSprites sprites;
    TTextLayer text;
    TParticleWorld particles;
    TSounds sounds;
    TMusicPlayer music;
    THandleTable<std::unique_ptr<TModuleSong>> songs;
    TInput input;
    TPads pads;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;  // the open pads by instance id
    // The frame being drawn, kept to reuse its memory; the last one drawn between two frames.
    TDrawList frame;
    // frame holds a frame drawn on the current renderer, whose textures it still names.
    bool frameKept = false;
    // A frame was rendered since the loop last took every window event: false there means that
    // the loop holds (its window inactive or minimised), and the pump shows the kept frame.
    bool renderedSincePump = false;
    TPresenter presenter;
    std::deque<int> windowEvents;  // TWindowEventKind values not yet collected by iWindowEvent
    float pointerX = FieldWidth / 2.0f, pointerY = FieldHeight / 2.0f;  // window coordinates
    int cameras = 0;
    bool exitRequested = false;
    bool escapeEnds = true;
    double lastRender = 0;

    TScene Scene() { return {textures, sprites, particles, text}; }
    // The scene of a new engine start: no sprites, texts, particles, fonts or sound effects.
    // Pictures stay cached and songs keep playing.
    void ClearScene();
};

TEngineState& Engine();

// Starts SDL's game controllers once the video is up: the pads present then arrive as added
// devices, and later ones as they are plugged in. False (reported once) when SDL cannot.
bool StartPads();

// Takes every pending system event into the input state and the window event queue.
void PumpEvents(TEngineState& engine);
