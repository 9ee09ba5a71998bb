// Capturing the running game into the saved-game records, judging records read back, and
// restoring a game from them.
#include "gameplay/saved_game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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
bool CameAlong(int32_t gridX, int32_t gridY, uint8_t direction, const std::vector<TGridRect>& walls) {
    static const int back[5][2] = {{0, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    const int x = gridX + back[direction <= 4 ? direction : 0][0];
    const int y = gridY + back[direction <= 4 ? direction : 0][1];
    const TGridRect from{x, y, x + 7, y + 7};
    for (const TGridRect& wall : walls) {
        if (RectsTouch(from, wall)) return false;
    }
    return true;
}

// The cells of a track's channel: every place of an egg (its top left corner) that it can reach
// from the entrance stepping between the walls, on the grid from (0, 0) to the last place before
// the snake. A game never has an egg anywhere else.
class TChannel {
public:
    explicit TChannel(int trackKind)
        : Walls(TrackWalls(trackKind)),
          Width(LastTrackGridX + 1),
          Height(TrackBottom(trackKind) + 1),
          Reached(static_cast<size_t>(Width * Height), false) {
        std::vector<std::pair<int32_t, int32_t>> next = {{EntranceX, EntranceY}};
        Reached[Index(EntranceX, EntranceY)] = true;
        while (!next.empty()) {
            const auto [x, y] = next.back();
            next.pop_back();
            for (uint8_t way = dirUp; way <= dirLeft; way++) {
                const auto [nx, ny] = Step(x, y, way);
                if (!Inside(nx, ny) || Reached[Index(nx, ny)] || !Open(nx, ny)) continue;
                Reached[Index(nx, ny)] = true;
                next.push_back({nx, ny});
            }
        }
    }

    bool Holds(int32_t x, int32_t y) const { return Inside(x, y) && Reached[Index(x, y)]; }

    // Whether an egg rolling forward from (x, y) heading in direction reaches the snake, as the
    // game moves it when nothing is in its way, rather than leaving the channel, rolling out
    // through the entrance or stopping for good. A resumed egg that cannot have come along its
    // direction has just been turned round, as the restore takes it.
    bool LeadsToTheSnake(int32_t x, int32_t y, uint8_t direction) const {
        bool turnedBack = !CameAlong(x, y, direction, Walls);
        const size_t most = 4 * Reached.size();
        for (size_t step = 0; step < most; step++) {
            if (x == EntranceX && y == 0) return false;  // rolls out of the field
            uint8_t way = FirstOpenWay(x, y, Opposite(direction));
            if (turnedBack && way == FirstOpenWay(x, y, direction) && OpenToward(x, y, direction))
                way = direction;
            if (way == 0) return false;  // it would stand there for ever
            turnedBack = false;
            direction = way;
            std::tie(x, y) = Step(x, y, way);
            if (x > LastTrackGridX) return true;
            if (!Holds(x, y)) return false;
        }
        return false;  // round and round
    }

private:
    static constexpr int32_t EntranceX = 2;
    static constexpr int32_t EntranceY = 2;

    static std::pair<int32_t, int32_t> Step(int32_t x, int32_t y, uint8_t way) {
        switch (way) {
            case dirUp:
                return {x, y - 1};
            case dirRight:
                return {x + 1, y};
            case dirDown:
                return {x, y + 1};
            default:
                return {x - 1, y};
        }
    }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && x < Width && y >= 0 && y < Height; }
    size_t Index(int32_t x, int32_t y) const { return static_cast<size_t>(y * Width + x); }
    bool Open(int32_t x, int32_t y) const {
        const TGridRect rect{x, y, x + 7, y + 7};
        for (const TGridRect& wall : Walls) {
            if (RectsTouch(rect, wall)) return false;
        }
        return true;
    }
    bool OpenToward(int32_t x, int32_t y, uint8_t way) const {
        const auto [nx, ny] = Step(x, y, way);
        return Open(nx, ny);
    }
    uint8_t FirstOpenWay(int32_t x, int32_t y, uint8_t excluded) const {
        for (uint8_t way = dirUp; way <= dirLeft; way++) {
            if (way != excluded && OpenToward(x, y, way)) return way;
        }
        return 0;
    }

    const std::vector<TGridRect>& Walls;
    int32_t Width, Height;
    std::vector<bool> Reached;
};

const TChannel& ChannelOf(int trackKind) {
    static const TChannel track1(1), track2(2);
    return trackKind == 2 ? track2 : track1;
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

bool EggIsSound(const TEggRecord& egg, int32_t trackBottom, const TChannel& channel, std::string& why) {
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
    if (!channel.Holds(egg.GridX, egg.GridY)) {
        why = "(" + std::to_string(egg.GridX) + ", " + std::to_string(egg.GridY) +
              ") is not in the track's channel";
        return false;
    }
    // An egg rolling back goes where the chain behind it is (or out through the entrance, as
    // the game lets it); one that hatches stays. Any other rolls on to the snake.
    if (!egg.Reversing && !egg.Hatching && !egg.Hatched &&
        !channel.LeadsToTheSnake(egg.GridX, egg.GridY, egg.Direction)) {
        why = Field("direction", egg.Direction) + " at (" + std::to_string(egg.GridX) + ", " +
              std::to_string(egg.GridY) + ") does not lead along the channel to its end";
        return false;
    }
    return true;
}

// Every egg that a hen carries has that hen among those the restore takes (the first ten with
// an egg of the chain as it is read), carrying it still: otherwise the egg never enters.
bool CarriedEggsHaveTheirHens(const TSavedGame& saved, std::string& why) {
    std::vector<int> restoredIndex;  // of each egg record; -1 for the eggs the restore skips
    int chainLength = 0;
    for (const TEggRecord& egg : saved.Eggs)
        restoredIndex.push_back(egg.Color >= 1 && egg.Color <= 9 ? chainLength++ : -1);
    std::vector<bool> carried(static_cast<size_t>(chainLength), false);
    int slots = 0;
    for (const THenRecord& hen : saved.Hens) {
        if (slots == 10) break;
        if (hen.EggIndex < 0 || hen.EggIndex >= chainLength) continue;
        slots++;
        if (hen.Laying) carried[static_cast<size_t>(hen.EggIndex)] = true;
    }
    for (size_t i = 0; i < saved.Eggs.size(); i++) {
        if (saved.Eggs[i].GridX != EggCarried || restoredIndex[i] < 0) continue;
        if (!carried[static_cast<size_t>(restoredIndex[i])]) {
            why = "egg " + std::to_string(i) + ": carried, but no hen carries it";
            return false;
        }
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
    const TChannel& channel = ChannelOf(game.TrackKind);
    for (size_t i = 0; i < saved.Eggs.size(); i++) {
        if (!EggIsSound(saved.Eggs[i], bottom, channel, why)) {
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
    return CarriedEggsHaveTheirHens(saved, why);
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
        if (egg.GridX >= 0)
            egg.TurnedBack = !CameAlong(egg.GridX, egg.GridY, egg.Direction, TrackWalls(game.TrackKind));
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
