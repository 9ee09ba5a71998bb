// Picture sprites.
#include "state/picture_sprite.h"

#include "engine/engine.h"

// Each call makes a new sprite and a new texture from picture. Only the sprite handle is returned;
// the texture handle is not kept.
int CreatePictureSprite(const char* mesh, const char* picture, double scaleX, double scaleY) {
    int sprite = iSpriteCreate(mesh, 0);
    int texture = iTextureCreate(picture);
    iSpriteTextureSwap(sprite, texture);
    iSpriteScaleSet(sprite, V2(scaleX, scaleY));
    return sprite;
}
