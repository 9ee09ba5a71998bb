// The egg the player shoots: loaded at the gun's mouth, flying in a straight line, or spent
// (swallowed or joined to the chain); a fixed time after each shot a new one is loaded.
#pragma once

#include <cstdint>

class TMissile {
public:
    int Sprite = 0;
    int Texture = 0;    // the loaded egg's picture; each reload releases the one before
    uint8_t Color = 0;  // colour code 1..9
    double X = 0;
    double Y = 0;
    bool Loaded = false;
    bool Spent = false;
    long double TickInterval = 0;
    long double LastTick = 0;
    long double Direction = 0;        // flight direction in radians
    long double ReloadCountdown = 0;  // seconds left until the next egg is loaded

    void Load();
    // Nothing loaded or flying, as loaded: a new game starts from the same shot every time.
    void Restart();
    void Reload();     // a new colour from those on the track, placed in the gun
    void FollowGun();  // while loaded: sits at the gun's mouth and takes its direction
    void Update();     // while not loaded: the countdown and the flight
    void Fire();       // the player's shot: only a loaded, unspent egg leaves the gun

private:
    void Fly();
};
