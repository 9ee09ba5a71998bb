// Making picture sprites: every picture on screen is a sprite of the quad mesh with one
// picture as its texture.
#pragma once

// The quad mesh every picture is drawn on: 1.6 x 1.6 world units at scale (1, 1).
inline constexpr const char* SpriteMesh = "data\\sprite.x";

// iSpriteCreate(mesh), iTextureCreate(picture), the texture put on the sprite, scale (sx, sy).
int CreatePictureSprite(const char* mesh, const char* picture, double scaleX, double scaleY);
