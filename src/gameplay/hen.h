// The hens that carry the eggs along the conveyor and drop them into the track's entrance:
// one class per colour, each showing the colour of its egg.
#pragma once

#include <cstdint>
#include <memory>

class TChicken {
public:
    virtual ~TChicken();
    virtual void Load() = 0;

    int Sprite = 0;
    int Texture = 0;      // its picture, released with it
    bool Laying = false;  // still carries its egg
    double X = 0;
    double Y = 0;
    long double LastFrameTime = 0;
    int32_t EggIndex = 0;  // index in the chain of the egg it carries

    // One walking step; past the track's left edge the egg is dropped into the entrance.
    void Update();
    void LayEgg();

protected:
    void LoadPicture(const char* file);
};

// A new hen of the class for egg colour 1..9, not yet loaded.
std::unique_ptr<TChicken> CreateHen(uint8_t color);

#define COOPWARD_HEN_CLASS(name, file)              \
    class name : public TChicken {                  \
    public:                                         \
        void Load() override { LoadPicture(file); } \
    };
COOPWARD_HEN_CLASS(TRedChicken, "data\\hens/redhen.png")
COOPWARD_HEN_CLASS(TGreenChicken, "data\\hens/greenhen.png")
COOPWARD_HEN_CLASS(TBlueChicken, "data\\hens/bluehen.png")
COOPWARD_HEN_CLASS(TdarkBlueChicken, "data\\hens/darkbluehen.png")
COOPWARD_HEN_CLASS(TYellowChicken, "data\\hens/yellowhen.png")
COOPWARD_HEN_CLASS(TPinkChicken, "data\\hens/pinkhen.png")
COOPWARD_HEN_CLASS(TPurpleChicken, "data\\hens/purplehen.png")
COOPWARD_HEN_CLASS(TOrangeChicken, "data\\hens/orangehen.png")
COOPWARD_HEN_CLASS(TMultChicken, "data\\hens/multhen.png")
#undef COOPWARD_HEN_CLASS
