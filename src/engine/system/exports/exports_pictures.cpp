// Exported operations: the camera, pictures and sprites.
#include <SDL.h>

#include "engine/system/exports/engine_state.h"
#include "engine/system/exports/exports.h"
#include "engine/system/present/scene_renderer.h"

// The field is drawn flat; the camera only has to exist.
int iCameraCreate(float, float, float, float) { return ++Engine().cameras; }
void iCameraLocationSet(int, const TVec3*) {}
void iCameraFovSet(int, float) {}

int iTextureCreate(const char* file) { return Engine().textures.CreateHandle(file ? file : ""); }

void iTextureDestroy(int texture) { Engine().textures.DestroyHandle(texture); }

int iSpriteCreate(const char* mesh, int) { return Engine().sprites.Create(mesh ? mesh : ""); }

void iSpriteTextureSwap(int sprite, int texture) {
    if (TSprite* found = Engine().sprites.Find(sprite)) found->picture = Engine().textures.Find(texture);
}

void iSpriteTextureSet(int sprite, int texture) { iSpriteTextureSwap(sprite, texture); }

void iSpriteScaleSet(int sprite, const TVec2* scale) {
    TSprite* found = Engine().sprites.Find(sprite);
    if (!found || !scale) return;
    found->scaleX = scale->x;
    found->scaleY = scale->y;
}

void iSpriteLocationSet(int sprite, const TVec2* location) {
    TSprite* found = Engine().sprites.Find(sprite);
    if (!found || !location) return;
    found->x = location->x;
    found->y = location->y;
}

void iSpriteLocation(int sprite, TVec2* location) {
    const TSprite* found = Engine().sprites.Find(sprite);
    if (found && location) *location = {found->x, found->y};
}

void iSpriteOrientationSet(int sprite, float degrees) {
    if (TSprite* found = Engine().sprites.Find(sprite)) found->degrees = degrees;
}

void iSpritePrioritySet(int sprite, int priority) {
    if (TSprite* found = Engine().sprites.Find(sprite)) found->layer = LayerOfPriority(priority);
}

void iSpriteShow(int sprite) {
    if (TSprite* found = Engine().sprites.Find(sprite)) found->shown = true;
}

void iSpriteHide(int sprite) {
    if (TSprite* found = Engine().sprites.Find(sprite)) found->shown = false;
}

namespace {

// Whether the window system has put the window back on the screen (restored, mapped or uncovered)
// since the frame loop last read its events. The events are only looked at: the loop still gets them.
bool WindowShownAgain() {
    SDL_PumpEvents();
    SDL_Event events[32];
    const int count = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; i++) {
        const Uint8 kind = events[i].window.event;
        if (kind == SDL_WINDOWEVENT_SHOWN || kind == SDL_WINDOWEVENT_EXPOSED ||
            kind == SDL_WINDOWEVENT_RESTORED)
            return true;
    }
    return false;
}

}  // namespace

// The loading picture: drawn alone and presented at once, outside the frame loop. The loop waits
// while the scene loads, so a window restored meanwhile (the picture drawn while it was minimised
// was lost) is noticed here and drawn whole, rather than staying black until the scene is up.
void iSpriteRender(int sprite, int) {
    TEngineState& engine = Engine();
    const TSprite* found = engine.sprites.Find(sprite);
    SDL_Renderer* renderer = engine.window.Renderer();
    if (!found || !renderer) return;
    if (WindowShownAgain()) engine.presenter.Invalidate();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const TFieldPlacement field = engine.window.FieldInOutput();
    engine.frame.Begin(field, width, height);
    RecordSprite(engine.frame, field, engine.textures, *found);
    engine.presenter.Show(engine.window.Handle(), renderer, engine.frame, engine.textures.Copies());
    engine.frameKept = true;
    engine.renderedSincePump = true;
}

void iSpriteDestroy(int sprite) { Engine().sprites.Destroy(sprite); }
