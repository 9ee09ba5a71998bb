// A chick hatched from an egg: it runs up the field drifting sideways, in a puff of dust tinted
// with its egg's colour, and is gone once past the top.
#pragma once

#include <cstdint>

class TSUKA {
public:
    ~TSUKA();

    int32_t Frame = 0;
    long double FrameInterval = 0;
    long double LastFrameTime = 0;
    long double X = 0;  // set by the creator before Load
    long double Y = 0;
    int Textures[3] = {};  // 1..2
    int Sprite = 0;
    float DustColor[3] = {};        // set by the creator
    float EmitterPosition[3] = {};  // scene units, set by the creator
    int DustParticles = 0;
    int DustEmitter = 0;
    long double DriftX = 0;  // sideways step: +-0.1, 0.2 or 0.3
    long double BirthTime = 0;

    void Load();
    void Update();
};

// Sets a new chick's place, dust colour and emitter from the egg it hatches from.
void PlaceChickAtEgg(TSUKA& chick, int32_t gridX, int32_t gridY, uint8_t color, long double originX,
                     long double originY);
