// Capturing the running game into the saved-game records, judging records read back, and
// restoring a game from them.
#include "gameplay/saved_game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/engine.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/hen.h"
#include "gameplay/missile.h"
#include "gameplay/tracks.h"

namespace {

// An egg whose grid x passes this has gone into the snake, so none is ever saved beyond it.
constexpr int32_t LastTrackGridX = 165;
// The hens walk the belt inside the field; a hen is removed soon after it leaves it.
constexpr double HenFieldHalfWidth = 17;
constexpr double HenFieldHalfHeight = 13;
// The track's origin is a point of the play field (every level puts it at the same one).
constexpr long double FieldHalfWidth = 16;
constexpr long double FieldHalfHeight = 12;
// Level n rolls out 5 n eggs: beyond this level the next one's chain would not fit the eggs
// file, and a level far beyond it would take the next level's start minutes of making eggs.
constexpr int32_t LastLevel = static_cast<int32_t>(MaxSavedEggs / 5) - 1;
// Far beyond any game's score, and far enough below the 32-bit limit that play goes on adding
// to it without running over.
constexpr int32_t HighestScore = 1'000'000'000;

bool Finite(long double value) { return std::isfinite(value); }

// The lowest grid y that the walls of a track reach: no egg can be below it.
int32_t TrackBottom(int trackKind) {
    int32_t bottom = 0;
    for (const TGridRect& wall : TrackWalls(trackKind)) bottom = std::max(bottom, wall.Bottom);
    return bottom;
}

// The cell behind an egg, where it came from if its last step was along its direction.
bool CameAlong(const TEgg& egg, const std::vector<TGridRect>& walls) {
    static const int back[5][2] = {{0, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const int x = egg.GridX + back[egg.Direction <= 4 ? egg.Direction : 0][0];
    const int y = egg.GridY + back[egg.Direction <= 4 ? egg.Direction : 0][1];
    const TGridRect from{x, y, x + 7, y + 7};
    for (const TGridRect& wall : walls) {
        if (RectsTouch(from, wall)) return false;
    }
    return true;
}

// The picture of a stored frame: rolling frames show their own picture, the finished hatching
// (frame 12) keeps the broken shell, picture 11.
int PictureOfFrame(uint8_t frame) { return std::clamp<int>(frame, 1, 11); }

template <typename T>
std::string Field(const char* what, T value) {
    if constexpr (std::is_integral_v<T>) {
        return std::string(what) + " " + std::to_string(static_cast<long long>(value));
    } else {
        return std::string(what) + " " + std::to_string(static_cast<double>(value));
    }
}

bool EggIsSound(const TEggRecord& egg, int32_t trackBottom, std::string& why) {
    if (egg.Direction < dirUp || egg.Direction > dirLeft) {
        why = Field("direction", egg.Direction);
        return false;
    }
    if (egg.Speed != 0 && egg.Speed != 1 && egg.Speed != 4) {
        why = Field("speed", egg.Speed);
        return false;
    }
    if (egg.State < -1 || egg.State > EggMarked) {
        why = Field("state", egg.State);
        return false;
    }
    if (egg.Frame < 1 || egg.Frame > 12) {
        why = Field("frame", egg.Frame);
        return false;
    }
    if (egg.GridX == EggWaiting || egg.GridX == EggCarried) return true;
    if (egg.GridX < 0 || egg.GridX > LastTrackGridX) {
        why = Field("grid x", egg.GridX);
        return false;
    }
    if (egg.GridY < 0 || egg.GridY > trackBottom) {
        why = Field("grid y", egg.GridY);
        return false;
    }
    return true;
}

bool HenIsSound(const THenRecord& hen, std::string& why) {
    if (!std::isfinite(hen.X) || std::fabs(hen.X) > HenFieldHalfWidth) {
        why = Field("x", hen.X);
        return false;
    }
    if (!std::isfinite(hen.Y) || std::fabs(hen.Y) > HenFieldHalfHeight) {
        why = Field("y", hen.Y);
        return false;
    }
    return true;
}

}  // namespace

TSavedGame CaptureGame(const TGame& game, int32_t newRecordRank) {
    TSavedGame saved;
    saved.Game = {game.Level,   game.Score,   game.Lives,   game.TrackKind,
                  game.OriginX, game.OriginY, newRecordRank};

    for (const auto& egg : game.Eggs) {
        const TVec2 at = iSpriteLocation(egg->Sprite);
        TEggRecord record;
        record.Color = egg->Color();
        record.Frame = egg->Frame;
        record.ScreenX = at.x;
        record.ScreenY = at.y;
        record.GridX = egg->GridX;
        record.GridY = egg->GridY;
        record.Direction = egg->Direction;
        record.Speed = egg->Speed;
        record.State = egg->State;
        record.Hatching = egg->Hatching;
        record.Hatched = egg->Hatched;
        record.Reversing = egg->Reversing;
        record.HasBonus = egg->HasBonus;
        record.BonusKind = egg->BonusKind;
        saved.Eggs.push_back(record);
    }

    for (int slot = 1; slot <= 10; slot++) {
        const TChicken* hen = game.Hens[static_cast<size_t>(slot)].get();
        if (hen) saved.Hens.push_back({hen->Laying, hen->X, hen->Y, hen->LastFrameTime, hen->EggIndex});
    }

    if (game.Missile) {
        const TMissile& missile = *game.Missile;
        saved.Missile = {missile.Color,    missile.X,        missile.Y,
                         missile.Loaded,   missile.Spent,    missile.TickInterval,
                         missile.LastTick, missile.Direction};
    }
    return saved;
}

bool SavedGameIsSound(const TSavedGame& saved, std::string& why) {
    const TGameRecord& game = saved.Game;
    if (game.Lives < 1 || game.Lives > 3) {
        why = Field("game: lives", game.Lives);
        return false;
    }
    if (game.TrackKind != 1 && game.TrackKind != 2) {
        why = Field("game: track", game.TrackKind);
        return false;
    }
    if (game.Level < 0 || game.Level > LastLevel) {
        why = Field("game: level", game.Level);
        return false;
    }
    if (game.Score < 0 || game.Score > HighestScore) {
        why = Field("game: score", game.Score);
        return false;
    }
    if (game.NewRecordRank < 0 || game.NewRecordRank > 10) {
        why = Field("game: record rank", game.NewRecordRank);
        return false;
    }
    if (!Finite(game.OriginX) || !Finite(game.OriginY)) {
        why = "game: the track origin is not a number";
        return false;
    }
    if (std::fabs(game.OriginX) > FieldHalfWidth || std::fabs(game.OriginY) > FieldHalfHeight) {
        why = "game: the track origin is outside the field";
        return false;
    }
    const TMissileRecord& missile = saved.Missile;
    if (!std::isfinite(missile.X) || !std::isfinite(missile.Y) || !Finite(missile.Direction)) {
        why = "missile: the place or direction is not a number";
        return false;
    }
    const int32_t bottom = TrackBottom(game.TrackKind);
    for (size_t i = 0; i < saved.Eggs.size(); i++) {
        if (!EggIsSound(saved.Eggs[i], bottom, why)) {
            why = "egg " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    for (size_t i = 0; i < saved.Hens.size(); i++) {
        if (!HenIsSound(saved.Hens[i], why)) {
            why = "hen " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

void RestoreGame(TGame& game, const TSavedGame& saved) {
    game.Level = saved.Game.Level;
    game.Score = saved.Game.Score;
    game.Lives = saved.Game.Lives;
    game.TrackKind = saved.Game.TrackKind;
    game.OriginX = saved.Game.OriginX;
    game.OriginY = saved.Game.OriginY;

    for (const TEggRecord& record : saved.Eggs) {
        auto made = CreateEgg(record.Color);
        if (!made) continue;  // not a colour of the game
        game.Eggs.push_back(std::move(made));
        TEgg& egg = *game.Eggs.back();
        egg.Load();
        egg.Frame = record.Frame;
        iSpriteTextureSwap(egg.Sprite, egg.Textures[PictureOfFrame(record.Frame)]);
        egg.GridX = record.GridX;
        egg.GridY = record.GridY;
        egg.Speed = record.Speed;
        egg.Direction = record.Direction;
        egg.State = record.State;
        egg.Hatching = record.Hatching;
        egg.Hatched = record.Hatched;
        egg.Reversing = record.Reversing;
        // The files do not say whether an egg has just been turned round; one that cannot have
        // come along its direction (at a corner it rolled back to) has been, and steps straight
        // back, not up the entrance.
        if (egg.GridX >= 0) egg.TurnedBack = !CameAlong(egg, TrackWalls(game.TrackKind));
        // Otherwise the egg would wait for its next step at the sprite's origin, and a paused
        // game would not look like the one that was left.
        if (egg.GridX > 0) {
            iSpriteLocationSet(egg.Sprite,
                               V2(game.OriginX + egg.GridX / 10.0L, game.OriginY - egg.GridY / 10.0L));
            iSpriteShow(egg.Sprite);
        }
    }

    const int chainLength = static_cast<int>(game.Eggs.size());
    for (const THenRecord& record : saved.Hens) {
        int slot = 1;
        while (slot <= 10 && game.Hens[static_cast<size_t>(slot)]) slot++;
        if (slot > 10) continue;
        if (record.EggIndex < 0 || record.EggIndex >= chainLength) continue;
        auto hen = CreateHen(game.Eggs[static_cast<size_t>(record.EggIndex)]->Color());
        hen->Load();
        hen->Laying = record.Laying;
        hen->X = record.X;
        hen->Y = record.Y;
        hen->EggIndex = record.EggIndex;
        iSpriteLocationSet(hen->Sprite, V2(hen->X, hen->Y));  // else it shows at the belt's start
        iSpriteShow(hen->Sprite);
        game.Hens[static_cast<size_t>(slot)] = std::move(hen);
    }

    TMissile& missile = *game.Missile;
    missile.Color = saved.Missile.Color;
    missile.X = saved.Missile.X;
    missile.Y = saved.Missile.Y;
    missile.Loaded = saved.Missile.Loaded;
    missile.Spent = saved.Missile.Spent;
    missile.Direction = saved.Missile.Direction;
    // The reload draws from the colours on the track, so they are taken from the restored chain
    // as the game update takes them.
    game.TakeColorsOnTrack();
    missile.Reload();
}
