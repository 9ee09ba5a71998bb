// How a lone egg follows the channel, how a reversing egg retraces it, blocking distances,
// and a chain entering from the hens.
#include <set>

#include "game_fixture.h"

namespace {

struct Cell {
    int x, y;
    uint8_t direction;  // the direction of the move that reached the cell
    bool operator<(const Cell& other) const { return std::tie(x, y) < std::tie(other.x, other.y); }
};

enum class Outcome { Eaten, BackedOut, Circling, StillRolling };

struct Roll {
    std::vector<Cell> path;  // every cell reached, one per step
    Outcome outcome;
};

// The egg's top-left corner cells of the loop at the top of track 1's third channel.
const std::set<std::pair<int, int>> ThirdChannelLoop = {{47, 19}, {46, 19}, {46, 20}, {47, 20}};

class EggMovement : public GameFixture {
protected:
    // Steps the only egg of the chain, one move per step, until the snake takes it, it backs out
    // through the entrance, it circles, or maxSteps have passed.
    Roll RollAlone(int maxSteps = 3000) {
        Roll roll{{}, Outcome::StillRolling};
        int inLoop = 0;
        for (int step = 0; step < maxSteps; step++) {
            TEgg& egg = Egg(0);
            const Cell before{egg.GridX, egg.GridY, egg.Direction};
            fake->Advance(0.2);
            egg.Update(0);
            if (game->Eggs.empty()) {  // eaten: the last move was to the right out of the track
                roll.path.push_back({before.x + 1, before.y, dirRight});
                roll.outcome = Outcome::Eaten;
                return roll;
            }
            if (Egg(0).Hatched) {
                roll.outcome = Outcome::BackedOut;
                return roll;
            }
            roll.path.push_back({Egg(0).GridX, Egg(0).GridY, Egg(0).Direction});
            inLoop = ThirdChannelLoop.count({Egg(0).GridX, Egg(0).GridY}) ? inLoop + 1 : 0;
            if (inLoop >= 12) {
                roll.outcome = Outcome::Circling;
                return roll;
            }
        }
        return roll;
    }

    TEgg& Place(const Cell& cell, bool reversing) {
        game->Eggs.clear();
        TEgg& egg = AddEgg(1, cell.x, cell.y, cell.direction);
        egg.Speed = reversing ? 4 : 1;
        return egg;
    }

    // The forward path from the entrance (the cells reached, starting with the entrance).
    std::vector<Cell> ForwardPath(int track) {
        UseTrack(track);
        Place({2, 2, dirDown}, false);
        Roll roll = RollAlone();
        EXPECT_EQ(roll.outcome, Outcome::Eaten);
        roll.path.insert(roll.path.begin(), Cell{2, 2, dirDown});
        return roll.path;
    }
};

int IndexOf(const std::vector<Cell>& path, int x, int y) {
    for (size_t i = 0; i < path.size(); i++) {
        if (path[i].x == x && path[i].y == y) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

TEST_F(EggMovement, LoneEggLeavesTrack1After807StepsTurningAtTheCorners) {
    std::vector<Cell> path = ForwardPath(1);
    EXPECT_EQ(path.size() - 1, 807u);
    EXPECT_EQ(path.back().x, 166);
    EXPECT_EQ(path.back().y, 111);
    // Down the left edge, right at the bottom, up the second channel, right along the top,
    // down the third.
    struct Turn {
        int x, y;
        uint8_t leaving;
    };
    for (const Turn& turn :
         {Turn{2, 108, dirRight}, Turn{23, 108, dirUp}, Turn{23, 19, dirRight}, Turn{47, 19, dirDown}}) {
        int at = IndexOf(path, turn.x, turn.y);
        ASSERT_GE(at, 0) << turn.x << "," << turn.y;
        EXPECT_EQ(path[static_cast<size_t>(at) + 1].direction, turn.leaving) << turn.x << "," << turn.y;
    }
}

TEST_F(EggMovement, LoneEggLeavesTrack2After850Steps) {
    std::vector<Cell> path = ForwardPath(2);
    EXPECT_EQ(path.size() - 1, 850u);
    EXPECT_EQ(path.back().x, 166);
    EXPECT_EQ(path.back().y, 112);
}

// A reversed egg steps back onto the cell it came from, from every cell of the track: on
// track 2 it retraces the whole way and backs out at the entrance; on track 1 it backs out from
// everywhere before the third channel's wide top and circles there from everywhere in or after
// it (from (46, 19) too, which drops into the wide top: it never rolls on down the channel).
TEST_F(EggMovement, ReversedOnAnyCellAnEggRetracesItsWay) {
    for (int track : {1, 2}) {
        const std::vector<Cell> path = ForwardPath(track);
        const int loopStart = track == 1 ? IndexOf(path, 46, 19) : static_cast<int>(path.size());
        for (int i = 1; i + 1 < static_cast<int>(path.size()); i++) {
            TEgg& egg = Place(path[static_cast<size_t>(i)], true);
            egg.Reversing = true;
            egg.TurnRound();
            Roll roll = RollAlone();
            if (i < loopStart) {
                ASSERT_EQ(roll.outcome, Outcome::BackedOut) << "track " << track << " cell " << i;
                ASSERT_EQ(roll.path.back().x, 2);
                ASSERT_EQ(roll.path.back().y, 0);
            } else {
                ASSERT_EQ(roll.outcome, Outcome::Circling) << "track " << track << " cell " << i;
            }
        }
    }
}

// An egg that stops reversing rolls forward to the snake from every cell of its way back.
TEST_F(EggMovement, AnEggThatStopsReversingRollsForwardFromEveryCell) {
    for (int track : {1, 2}) {
        const std::vector<Cell> path = ForwardPath(track);
        // The way back from just before the exit.
        TEgg& start = Place(path[path.size() - 2], true);
        start.Reversing = true;
        start.TurnRound();
        Roll back = RollAlone(1000);
        ASSERT_NE(back.outcome, Outcome::Eaten);
        for (size_t i = 0; i < back.path.size(); i++) {
            if (back.path[i].y == 0) continue;  // (2, 0) is outside the entrance: backed out
            TEgg& egg = Place(back.path[i], false);
            egg.TurnRound();  // as a reversing egg does when it meets a short run
            Roll forward = RollAlone();
            ASSERT_EQ(forward.outcome, Outcome::Eaten) << "track " << track << " step back " << i;
        }
    }
    // Where track 1's third channel widens, up comes before right: an egg heading right at
    // (46, 20) climbs back onto the top row and rolls down the channel. Trying right first it
    // would go round the top for ever.
    UseTrack(1);
    Place({46, 20, dirRight}, false);
    const Roll forward = RollAlone();
    ASSERT_FALSE(forward.path.empty());
    EXPECT_EQ(forward.path[0].x, 46);
    EXPECT_EQ(forward.path[0].y, 19);
    EXPECT_EQ(forward.path[0].direction, dirUp);
    EXPECT_EQ(forward.outcome, Outcome::Eaten);
}

TEST_F(EggMovement, ARearEggWaitsCloserThan14Units) {
    UseTrack(2);
    struct Case {
        int gap;
        bool moves;
    };
    for (const Case& c : {Case{15, true}, Case{14, true}, Case{13, false}}) {
        game->Eggs.clear();
        AddEgg(1, 40, 12, dirRight).Speed = 0;  // the front egg stands still
        TEgg& rear = AddEgg(2, 40 - c.gap, 12, dirRight);
        fake->Advance(0.2);
        rear.Update(1);
        EXPECT_EQ(rear.GridX != 40 - c.gap, c.moves) << "gap " << c.gap;
    }
}

TEST_F(EggMovement, AReversingEggWaitsCloserThan14UnitsToTheEggBehind) {
    UseTrack(2);
    game->Eggs.clear();
    TEgg& ahead = AddEgg(1, 60, 12, dirLeft);
    ahead.Reversing = true;
    ahead.Speed = 4;
    AddEgg(2, 47, 12, dirRight).Speed = 0;  // 13 behind, another colour
    fake->Advance(0.2);
    ahead.Update(0);
    EXPECT_EQ(ahead.GridX, 60);
    // It met a run of one: it turns forward again at normal speed.
    EXPECT_FALSE(ahead.Reversing);
    EXPECT_EQ(ahead.Speed, 1);
    EXPECT_EQ(ahead.Direction, dirRight);
}

TEST_F(EggMovement, HatchingShowsTheCrackAndTheShellAtDoubleWidth) {
    UseTrack(2);
    TEgg& egg = AddEgg(3, 40, 12, dirRight);
    egg.State = 2;
    fake->Advance(0.2);
    egg.Update(0);  // moves, counts down to 1
    fake->Advance(0.2);
    egg.Update(0);  // counts down to 0: hatching starts
    EXPECT_TRUE(egg.Hatching);
    const int x = egg.GridX;
    std::vector<std::string> pictures;
    for (int i = 0; i < 3; i++) {
        fake->Advance(0.11);
        egg.Update(0);
        pictures.push_back(fake->TextureOf(egg.Sprite));
    }
    EXPECT_EQ(egg.GridX, x);  // a hatching egg does not move
    EXPECT_EQ(pictures, (std::vector<std::string>{"data\\eggs\\blue\\9.png", "data\\eggs\\blue\\10.png",
                                                  "data\\eggs\\blue\\11.png"}));
    EXPECT_TRUE(egg.Hatched);
    EXPECT_FLOAT_EQ(fake->Sprite(egg.Sprite).scale.x, 2);
    EXPECT_FLOAT_EQ(fake->Sprite(egg.Sprite).scale.y, 1);
}

TEST_F(EggMovement, StepsFollowTheSpeedAndAFrozenEggStands) {
    UseTrack(2);
    TEgg& egg = AddEgg(1, 40, 12, dirRight);
    struct Case {
        uint8_t speed;
        double wait;
        bool steps;
    };
    for (const Case& c : {Case{1, 0.09, false}, Case{1, 0.11, true}, Case{4, 0.02, false},
                          Case{4, 0.03, true}, Case{0, 5.0, false}}) {
        egg.Speed = c.speed;
        egg.LastFrameTime = fake->clock;
        const int x = egg.GridX;
        fake->Advance(c.wait);
        egg.Update(0);
        EXPECT_EQ(egg.GridX != x, c.steps) << int(c.speed) << " after " << c.wait;
    }
}

TEST_F(EggMovement, RollingPictureAdvancesForwardAndGoesBackMovingLeft) {
    UseTrack(2);
    TEgg& egg = AddEgg(1, 40, 12, dirRight);
    egg.Frame = 8;
    fake->Advance(0.2);
    egg.Update(0);
    EXPECT_EQ(egg.Frame, 1);
    EXPECT_EQ(fake->TextureOf(egg.Sprite), "data\\eggs\\red\\1.png");
    egg.Direction = dirLeft;
    egg.TurnedBack = true;
    fake->Advance(0.2);
    egg.Update(0);
    EXPECT_EQ(egg.Direction, dirLeft);
    EXPECT_EQ(egg.Frame, 8);
}
