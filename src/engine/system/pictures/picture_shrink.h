// Halving a picture by averaging 2 x 2 blocks. SDL's renderer has no mipmaps: a picture drawn
// at an eighth of its size straight from the full atlas would sample every eighth texel and
// look jagged, so the font keeps halved copies and draws small texts from the nearest one.
#pragma once

#include "engine/system/basics/sdl_handles.h"

// The picture at half its width and height (odd last rows and columns are dropped); colours
// are averaged by their alpha, so transparent texels do not darken the edges.
TSurfacePtr HalvePicture(SDL_Surface* picture);
