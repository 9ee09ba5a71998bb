// One step of an egg: hatching pictures, or a move along the channel that keeps its distance
// from the chain, closes gaps, and ends at the snake.
#include <cstdlib>

#include "engine/engine.h"
#include "gameplay/chain_run.h"
#include "gameplay/egg.h"
#include "gameplay/game.h"
#include "gameplay/snake.h"

namespace {

// Eggs closer than this (Manhattan distance in grid units) block each other: 1.4 world units.
constexpr int BlockingDistance = 14;
// An egg whose grid x passes this has rolled out of the track into the snake.
constexpr int SnakeGridX = 165;
// The left end of the top row of track 1's third channel, which is wider than an egg there.
constexpr int WideTopLeftX = 45;
constexpr int WideTopY = 19;

TGridRect Moved(const TGridRect& r, uint8_t direction) {
    switch (direction) {
        case dirUp:
            return {r.Left, r.Top - 1, r.Right, r.Bottom - 1};
        case dirRight:
            return {r.Left + 1, r.Top, r.Right + 1, r.Bottom};
        case dirDown:
            return {r.Left, r.Top + 1, r.Right, r.Bottom + 1};
        default:
            return {r.Left - 1, r.Top, r.Right - 1, r.Bottom};
    }
}

bool TouchesWall(const TGridRect& rect) {
    for (const TGridRect& wall : Game->Walls) {
        if (RectsTouch(rect, wall)) return true;
    }
    return false;
}

// Up, right, down, left: the first way that is open and is not excluded.
uint8_t FirstOpenWay(const TGridRect& rect, uint8_t excluded) {
    for (uint8_t k = dirUp; k <= dirLeft; k++) {
        if (k != excluded && !TouchesWall(Moved(rect, k))) return k;
    }
    return 0;
}

bool Blocks(const TEgg& a, const TEgg& b) {
    return std::abs(a.GridX - b.GridX) + std::abs(a.GridY - b.GridY) < BlockingDistance;
}

}  // namespace

void TEgg::StepHatching(long double now) {
    if (now - LastFrameTime <= EggStepPeriod / 2) return;
    LastFrameTime = now;
    if (Frame < 9) {
        iSpriteTextureSwap(Sprite, Textures[9]);
        Frame = 10;
    } else if (Frame == 10) {
        iSpriteTextureSwap(Sprite, Textures[10]);
        Frame = 11;
    } else if (Frame == 11) {
        iSpriteScaleSet(Sprite, V2(2, 1));
        iSpriteTextureSwap(Sprite, Textures[11]);
        Hatched = true;
        Frame = 12;
    }
}

bool TEgg::BlockedByChain(int index) const {
    const auto& eggs = Game->Eggs;
    if (!Reversing) {
        for (int j = 0; j < index; j++) {
            const TEgg& other = *eggs[static_cast<size_t>(j)];
            if (other.GridX >= 0 && Blocks(*this, other)) return true;
        }
        return false;
    }
    for (int j = static_cast<int>(eggs.size()) - 1; j > index; j--) {
        const TEgg& other = *eggs[static_cast<size_t>(j)];
        if (other.GridX >= 0 && Blocks(*this, other)) return true;
    }
    return false;
}

// A reversing egg has met the chain behind the gap: a run of three or more that reaches
// behind it is marked and scored (a chain reaction); a short run turns the egg forward again.
void TEgg::MeetChainBehind(int index) {
    const TChainRun run = FindRun(Game->Eggs, index);
    if (run.Length() >= 3) {
        if (index >= run.hi) return;  // the run ends here: wait for the next reversing egg
        for (int k = run.lo; k <= run.hi; k++) {
            if (Game->Eggs[static_cast<size_t>(k)]->State > 0) return;  // already counting
        }
        for (int k = run.lo; k <= run.hi; k++) Game->Eggs[static_cast<size_t>(k)]->State = EggMarked;
        Game->Score += RunScore(run.Length());
        return;
    }
    Reversing = false;
    Speed = 1;
    TurnRound();
}

void TEgg::Update(int index) {
    const long double now = iSystemTimer();
    if (Hatching) {
        StepHatching(now);
        return;
    }
    if (Speed == 0) return;
    if (now - LastFrameTime <= EggStepPeriod / Speed / 2) return;

    if (GridX == 2 && GridY == 0) {  // a reversing egg has rolled out through the entrance
        LastFrameTime = now;
        Reversing = false;
        Direction = dirDown;
        Speed = 1;
        Hatched = true;
        return;
    }

    iSpriteShow(Sprite);
    LastFrameTime = now;

    // Up, right, down, left: the first open way that does not turn back. An egg just turned
    // round whose first open way is the one it was about to take before it turned (round a
    // corner) steps straight back the way it came instead; where the first open way is another
    // one (into the wide top of track 1's third channel) it takes that, as any egg does.
    const TGridRect rect = Rect();
    uint8_t way = FirstOpenWay(rect, Opposite(Direction));
    if (TurnedBack && way == FirstOpenWay(rect, Direction) && !TouchesWall(Moved(rect, Direction)))
        way = Direction;
    // An egg rolling back left along the top of track 1's third channel would drop into its wide
    // top at the left edge and find its way round and down the channel, forward through the
    // chain: it carries on left, back the way it came.
    if (Reversing && Game->TrackKind == 1 && GridX == WideTopLeftX && GridY == WideTopY &&
        Direction == dirLeft && way == dirDown && !TouchesWall(Moved(rect, dirLeft)))
        way = dirLeft;

    const bool blocked = BlockedByChain(index);
    if (!blocked && way != 0) {
        TurnedBack = false;
        Direction = way;
        if (Direction == dirLeft) {
            Frame = Frame <= 1 ? 8 : static_cast<uint8_t>(Frame - 1);
        } else {
            Frame = Frame >= 8 ? 1 : static_cast<uint8_t>(Frame + 1);
        }
        iSpriteTextureSwap(Sprite, Textures[Frame]);
        const TGridRect moved = Moved(rect, way);
        GridX = moved.Left;
        GridY = moved.Top;
    } else if (blocked && Reversing) {
        MeetChainBehind(index);
    }

    if (GridX > SnakeGridX) {
        Eaten();
        return;  // the chain, this egg with it, is gone
    }
    iSpriteLocationSet(Sprite, V2(Game->OriginX + GridX / 10.0L, Game->OriginY - GridY / 10.0L));

    if (State > 0) {
        State -= 1;
        if (State == 0) Hatching = true;
    }
}

// The egg rolled into the snake: a life is lost, or the game is over. Destroys every egg,
// this one included.
void TEgg::Eaten() {
    TGame& game = *Game;
    const long double now = iSystemTimer();
    if (game.Lives > 1) {
        game.ClearLevel(false);
        game.Level -= 1;
        game.Lives -= 1;
        game.Snake->ShowMouth(now);
        iSpriteHide(game.LifeSprites[1]);
        iSpriteHide(game.LifeSprites[2]);
        game.DestroyEggs();
        game.Report(TGameEvent::LifeLost);
    } else {
        game.DestroyEggs();
        game.Snake->ShowMouth(now);
        game.Report(TGameEvent::GameOver);
    }
}
