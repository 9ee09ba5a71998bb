// Making picture sprites: every picture on screen is a sprite of the quad mesh with one
// picture as its texture.
#pragma once

// iSpriteCreate(mesh), iTextureCreate(picture), the texture put on the sprite, scale (sx, sy).
int CreatePictureSprite(const char* mesh, const char* picture, double scaleX, double scaleY);
