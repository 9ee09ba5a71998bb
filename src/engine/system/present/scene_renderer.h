// Records the scene, back to front: sprites of priority 2, sprites whose priority was never set,
// particles, printed texts, sprites of priority 1; within a layer in creation order.
#pragma once

#include <SDL.h>

#include "engine/system/basics/field.h"
#include "engine/system/pictures/particles.h"
#include "engine/system/pictures/sprites.h"
#include "engine/system/pictures/texture_cache.h"
#include "engine/system/present/draw_list.h"
#include "engine/system/text/text_layer.h"

struct TScene {
    TTextureCache& textures;
    TSprites& sprites;
    TParticleWorld& particles;
    TTextLayer& text;
};

// Records the whole scene inside the field of an output of the given size (the letterbox bars
// stay black). Pictures not yet uploaded are uploaded now.
void RecordScene(TDrawList& list, const TFieldPlacement& field, int outputWidth, int outputHeight,
                 TScene scene);

// Adds one sprite, whether shown or not (the loading picture drawn alone).
void RecordSprite(TDrawList& list, const TFieldPlacement& field, TTextureCache& textures,
                  const TSprite& sprite);

// Records and draws the scene at once, for an output nobody presents (the tests' pictures).
void DrawScene(SDL_Renderer* renderer, const TFieldPlacement& field, TScene scene);
