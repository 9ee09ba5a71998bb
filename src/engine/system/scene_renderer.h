// Draws the scene, back to front: sprites of priority 2, sprites whose priority was never set,
// particles, printed texts, sprites of priority 1; within a layer in creation order.
#pragma once

#include <SDL.h>

#include "engine/system/field.h"
#include "engine/system/particles.h"
#include "engine/system/sprites.h"
#include "engine/system/text_layer.h"
#include "engine/system/texture_cache.h"

struct TScene {
    TTextureCache& textures;
    TSprites& sprites;
    TParticleWorld& particles;
    TTextLayer& text;
};

// Clears the output (the letterbox bars stay black) and draws the whole scene inside the
// field. Does not present.
void DrawScene(SDL_Renderer* renderer, const TFieldPlacement& field, TScene scene);

// Clears the output to black and limits drawing to the field.
void ClearToField(SDL_Renderer* renderer, const TFieldPlacement& field);

// One sprite, whether shown or not (the loading picture drawn alone).
void DrawSprite(SDL_Renderer* renderer, const TFieldPlacement& field, TTextureCache& textures,
                const TSprite& sprite);
