// The player's cannon in the bottom-left corner: it turns towards the cursor within a 90 degree
// fan, throws sparks from its fuse every frame, and rolls back and forth on its wheels when an
// egg is fired.
#pragma once

class TGun {
public:
    int Sprite = 0;            // the barrel
    int WheelSprites[2] = {};  // behind and in front of the barrel
    double X = 0;              // barrel position; rest at (-12.2, -9.6)
    double Y = 0;
    bool RecoilReturning = false;  // false: rolling back, true: rolling forward
    bool Recoiling = false;
    long double LastRecoilStep = 0;
    long double Aim = 0;         // radians inside (-pi/4, pi/4); the egg flies at Aim + pi/4
    long double ReloadTime = 0;  // seconds from a shot to the next loaded egg
    int ClotParticles = 0, ClotEmitter = 0;
    int SharpParticles = 0, SharpEmitter = 0;

    void Load();
    // Back at rest, as loaded: a new game starts from the same gun every time.
    void Restart();
    void Update();

    // The aim for a cursor at world (cx, cy); false when the cursor lies outside the fan (or on
    // the field's left edge), which leaves the aim as it was.
    static bool AimTowards(long double cx, long double cy, long double& aim);
    // The other way round: a cursor point in the field, 14 units from its bottom-left corner,
    // that AimTowards turns into aim (which must lie within MinAim..MaxAim).
    static void FanPoint(long double aim, double& cx, double& cy);
    // The aims a cursor on the field can give: from a cursor on the field's bottom edge (the
    // barrel 0.12 rad above level) to just short of straight up.
    static const long double MinAim;
    static const long double MaxAim;

private:
    void RecoilStep();
};
