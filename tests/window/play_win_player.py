"""A scripted player wins level 1 of the real game, seeing only screenshots.

It starts the built game (a fresh copy) under an Xvfb of its own, clicks Start and plays: it
finds the chain's eggs and the loaded egg's colour in screenshots, leads a shot at every egg
worth hitting (a bomb, an egg of the loaded colour, best one that already has a neighbour of
that colour, another bonus) by working out where the moving chain will be when the egg gets
there, keeps the shot whose egg meets first an egg worth the most and would still do so a
little late, early or slow, puts the pointer where the gun turns that way, and clicks. It
must clear the chain within the time limit (the caption "LEVEL 2" or the panel's level number
changing shows it); lives may be lost on the way. Along the way it checks that a shot egg
joins the chain, that runs of three hatch into chicks that run up the field, and that the
score on the panel changes.

    play_win_player.py GAME_DIR OUT_DIR [SECONDS]
"""
import collections
import math
import sys
import time
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import aiming, eggs, field, hud  # noqa: E402
from vision.chain import Chain  # noqa: E402
from vision.session import GameSession, SessionError, end_cleanly_on_terminate  # noqa: E402

START_BUTTON = field.world_to_pixel(6, 8)
TURN_WAIT = 0.1          # the gun turns in the frame after the pointer moves; fire after that
PLANNING = 0.25          # seconds allowed for choosing a shot before the pointer moves
RELOAD_SETTLED = 0.8     # after a shot the gun has rolled back into place by then ...
RELOAD_DUE = 1.85        # ... and the next egg is loaded 2 s after the shot
WAIT_FOR_CLEAR_SHOT = 6.0  # seconds to wait for a target before the egg is fired away
DUMP_AIM = 0.74          # nearly straight up, left of the track: a shot that hits nothing
NEAR_STEPS = 40          # steps along the way around a target where the shot egg must turn up
CHICK_RADIUS = 3.0       # world units from a completed run where its chicks must hatch
# Ways a shot may go wrong that a chosen shot must stand in most cases: a click 0.12 s late
# or early, a game slowed to 51 frames a second, a path 0.3 closer to the other eggs.
SHOT_DOUBTS = ((0.12, 1.0, 0.0), (-0.12, 1.0, 0.0), (0.0, 0.85, 0.0), (0.0, 1.0, 0.3))


class PlayFailed(Exception):
    pass


def picture_with_marks(shot, marks=(), lines=()):
    picture = Image.fromarray(shot)
    draw = ImageDraw.Draw(picture)
    for (x0, y0), (x1, y1) in lines:
        draw.line([field.world_to_pixel(x0, y0), field.world_to_pixel(x1, y1)],
                  fill=(255, 255, 255), width=1)
    for x, y, colour in marks:
        px, py = field.world_to_pixel(x, y)
        draw.rectangle([px - 11, py - 13, px + 11, py + 13], outline=colour, width=2)
    return picture


class Player:
    def __init__(self, game, game_dir, out_dir):
        self.game = game
        self.out_dir = Path(out_dir)
        self.pictures = field.FieldPictures(game_dir)
        self.looks = eggs.Looks(game_dir)
        self.backgrounds = {kind: self.pictures.background(kind) for kind in (1, 2)}
        self.backgrounds_with_belt = {kind: self.pictures.backgrounds_with_belt(kind)
                                      for kind in (1, 2)}
        self.began = time.monotonic()
        self.turn_wait = TURN_WAIT   # from the pointer's move (or the steering's start) to the click
        self.kind = None
        self.chain = None
        self.history = collections.deque(maxlen=12)
        self.aim = None              # the gun's aim, known from where the pointer was put
        self.empty_gun = None        # a screenshot of the gun at self.aim with no egg loaded
        self.fired_at = None         # clock time of the last click that fired
        self.waiting_since = None    # the loaded egg has had no target since then
        self.shots = []              # aimed shots whose outcome is still to be seen
        self.level_one_caption = None
        self.level_digits = {}       # the panel's level number as drawn: "0" in the intro, "1"
        self.level_changed_at = None
        self.first_score = None
        self.lives_message_at = -100.0
        self.chick_sightings = []
        self.recent = collections.deque(maxlen=6)  # the last screenshots, kept on failure
        self.log = []
        self.saved = set()
        self.stats = dict(shots=0, dumps=0, checked=0, joined=0, runs=0, runs_hatched=0,
                          chicks=0, chick_rise=False, score_changed=False, lives_lost=0,
                          lateness=[])

    def say(self, text):
        line = "%6.1f s  %s" % (time.monotonic() - self.began, text)
        print(line, flush=True)
        self.log.append(line)

    def save_once(self, name, picture):
        if name not in self.saved:
            self.saved.add(name)
            picture.save(self.out_dir / name)

    def screenshot(self):
        shot, moment = self.game.screenshot()
        self.recent.append((shot, moment))
        return shot, moment

    def keep_recent(self):
        for number, (shot, moment) in enumerate(self.recent):
            name = "last-%d-at-%.1fs.png" % (number, moment - self.began)
            Image.fromarray(shot).save(self.out_dir / name)

    # -- the game's flow -------------------------------------------------------------------

    def start(self):
        deadline = time.monotonic() + 120
        while not self.pictures.main_menu_shown(self.screenshot()[0]):
            if time.monotonic() > deadline:
                raise PlayFailed("the main menu did not come up")
        self.say("main menu up")
        self.game.focus()
        for _ in range(3):
            self.press_start()
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline:
                shot, _ = self.screenshot()
                mask = hud.caption_mask(shot)
                if hud.looks_like_level_caption(mask):
                    self.level_one_caption = mask
                    self.level_digits["0"] = hud.panel_digits(shot, hud.PANEL_LEVEL_BOX)
                    self.save_once("level1-caption.png", Image.fromarray(shot))
                if self.pictures.track_shown(shot):
                    self.say("play begins%s" % ("" if self.level_one_caption is not None
                                                else " (the LEVEL 1 caption was not caught)"))
                    return
        differences = self.pictures.pipe_differences(shot)
        raise PlayFailed("clicking Start did not bring up a track: the field differs from the "
                         "pictures of track 1 and 2 by %.1f and %.1f (median per channel)"
                         % (differences[1], differences[2]))

    def press_start(self):
        self.game.point_and_click(*START_BUTTON, 0.05)

    def caption_says_won(self, shot, moment):
        """True on the next level's caption; counts the lives messages on the way."""
        mask = hud.caption_mask(shot)
        if mask.sum() < 300:
            return False
        if self.level_one_caption is not None:
            if hud.same_word_other_number(mask, self.level_one_caption):
                return True
        elif hud.looks_like_level_caption(mask):
            return True  # the first caption was missed; this one comes after a won level
        if not hud.looks_like_level_caption(mask) and moment - self.lives_message_at > 3:
            self.lives_message_at = moment
            self.stats["lives_lost"] += 1
            self.say("a life is lost (an egg reached the snake)")
            self.save_once("life-lost-%d.png" % self.stats["lives_lost"], Image.fromarray(shot))
        return False

    def panel_says_won(self, shot, moment):
        """The panel's level number is neither the intro's 0 nor the 1 of play, for longer
        than the second in which a lost life shows 0."""
        if "1" not in self.level_digits:
            return False
        digits = hud.panel_digits(shot, hud.PANEL_LEVEL_BOX)
        if any(hud.overlap(digits, known) > 0.7 for known in self.level_digits.values()):
            self.level_changed_at = None
            return False
        if self.level_changed_at is None:
            self.level_changed_at = moment
        return moment - self.level_changed_at > 1.5

    # -- seeing ------------------------------------------------------------------------------

    def look_around(self, shot, moment):
        """Reads the chain, the chicks and the panel from a screenshot; False without a track."""
        kind = self.pictures.track_shown(shot)
        if kind is None:
            self.chain = None
            return False
        if kind != self.kind:
            self.say("track %d%s" % (kind, "" if self.kind is None else ": the level starts again"))
            self.kind = kind
            self.chain = None
        found, chicks = eggs.eggs_and_chicks(eggs.find_things(
            shot, self.backgrounds_with_belt[kind], self.looks, eggs.area_box(eggs.CHICK_AREA)))
        if self.chain is None:
            self.history.clear()
        self.chain = Chain(found, field.ways()[kind], moment, Chain.earlier(self.history, moment))
        self.history.append(self.chain)
        if chicks:
            self.note_chicks(shot, moment, chicks)
        if "1" not in self.level_digits:
            self.level_digits["1"] = hud.panel_digits(shot, hud.PANEL_LEVEL_BOX)
        score = hud.panel_digits(shot, hud.PANEL_SCORE_BOX)
        if self.first_score is None:
            self.first_score = score
        elif not self.stats["score_changed"] and hud.overlap(score, self.first_score) < 0.9:
            self.stats["score_changed"] = True
            self.say("the score on the panel has changed")
            self.save_once("score.png", Image.fromarray(shot))
        return True

    def note_chicks(self, shot, moment, chicks):
        if not self.chick_sightings or moment - self.chick_sightings[-1][0] > 2.5:
            self.stats["chicks"] += len(chicks)
            self.say("%d chick(s) at %s" % (len(chicks), ", ".join("(%.1f, %.1f)" % chick
                                                                  for chick in chicks)))
            self.save_once("chicks.png",
                           picture_with_marks(shot, [(x, y, (255, 255, 0)) for x, y in chicks]))
        elif not self.stats["chick_rise"]:
            _, previous = self.chick_sightings[-1]
            if any(abs(x - px) < 2 and 0.3 < y - py < 6 for x, y in chicks for px, py in previous):
                self.stats["chick_rise"] = True
                self.say("a chick runs up the field")
                self.save_once("chicks-running.png",
                               picture_with_marks(shot, [(x, y, (255, 255, 0)) for x, y in chicks]))
        self.chick_sightings.append((moment, chicks))

    def loaded_look(self, shot):
        """The loaded egg's colour, from what differs from the empty gun at this aim."""
        if self.empty_gun is None:
            return None
        x, y = aiming.loaded_centre(self.aim)
        px, py = (int(round(v)) for v in field.world_to_pixel(x, y))
        box = (slice(max(py - 16, 0), py + 16), slice(max(px - 14, 0), px + 14))
        difference = np.abs(shot[box].astype(np.int16) - self.empty_gun[box]).sum(axis=2)
        changed = difference > eggs.CHANGED
        if changed.sum() < eggs.MIN_EGG_PIXELS:
            return None
        return self.looks.nearest(shot[box][changed], eggs.EGG_COLOURS)[0]

    # -- shooting ----------------------------------------------------------------------------

    def fire(self, px, py, aim, record=None):
        """Turns the gun and fires; then photographs the shot in flight and, once the gun has
        rolled back, the empty gun against which the next loaded egg shows."""
        clicked, self.aim = self.aim_and_fire(px, py, aim)
        self.fired_at = clicked
        self.waiting_since = None
        if record is not None:
            record["launch"] = clicked + 1 / aiming.FRAMES_PER_SECOND
            self.stats["lateness"].append(record["launch"] - record["planned"])
        shot, moment = self.screenshot()
        self.see_in_flight(shot, moment)
        time.sleep(max(0.0, clicked + RELOAD_SETTLED - time.monotonic()))
        shot, moment = self.screenshot()
        self.empty_gun = shot if moment < clicked + RELOAD_DUE else None
        if self.empty_gun is None:
            self.say("the empty gun was seen too late")
        elif self.look_around(shot, moment):
            self.follow_shots(shot, moment)

    def aim_and_fire(self, px, py, aim):
        """Turns the gun to aim (the pointer on pixel (px, py)) and fires self.turn_wait later;
        returns the clock time of the click and the aim the gun has."""
        return self.game.point_and_click(px, py, self.turn_wait), aim

    def dump(self, reason):
        """Fires the loaded egg nearly straight up, where it hits nothing."""
        px, py, aim = aiming.pointer_for_aim(DUMP_AIM)
        self.stats["dumps"] += 1
        self.say("egg fired away (%s)" % reason)
        self.fire(px, py, aim)

    @staticmethod
    def worth(chain, index, look):
        """What hitting egg `index` with an egg of `look` is worth: 4 a bomb (five eggs go),
        3 a run of three, 2 a pair, 1 another bonus (the hit egg goes, the shot one stays),
        0 nothing good (another colour, or a run that hatches already)."""
        egg = chain.eggs[index]
        if egg.look == "bomb":
            return 4
        if egg.bonus:
            return 1
        first, last = chain.run(index)
        if egg.look != look or last - first + 1 >= 3:
            return 0
        return 3 if last > first else 2

    def plan(self, look, sturdiness_needed):
        """The best shot for a loaded egg of this look, or None: a dict with the index of the
        egg it hits, the aim, the pointer's pixel and the launch and meeting times. Every egg
        worth hitting is led; a shot counts by the egg it really meets first, and by how many
        of the SHOT_DOUBTS still meet an egg worth as much."""
        chain = self.chain
        # Seeing and planning take a moment; the egg leaves in the frame after the click.
        launch = time.monotonic() + PLANNING + self.turn_wait + 1 / aiming.FRAMES_PER_SECOND
        best = None
        for i in range(len(chain)):
            if (not chain.steady(i) or chain.steps[i] > len(chain.way) - 40
                    or self.worth(chain, i, look) == 0):
                continue
            solution = aiming.lead(lambda t, i=i: chain.position(i, t), launch)
            if solution is None:
                continue
            px, py, aim = aiming.pointer_for_aim(solution[0])
            if aim is None:
                continue
            hit, meeting = aiming.first_hit(aim, launch, chain.positions_at)
            if hit is None:
                continue
            worth = self.worth(chain, hit, look)
            if worth == 0:
                continue
            sturdiness = 0
            for late, pace, margin in SHOT_DOUBTS:
                doubt, _ = aiming.first_hit(aim, launch + late, chain.positions_at,
                                            aiming.SPEED * pace, margin=margin)
                sturdiness += doubt is not None and self.worth(chain, doubt, look) >= worth
            if sturdiness < sturdiness_needed:
                continue
            if best is None or (worth, sturdiness) > best["score"]:
                first, last = chain.run(hit)
                best = dict(score=(worth, sturdiness), target=hit, aim=aim, pointer=(px, py),
                            launch=launch, meeting=meeting, run=last - first + 2)
        return best

    def shoot(self, look, now):
        chain = self.chain
        if self.waiting_since is None:
            self.waiting_since = now
        waited = now - self.waiting_since
        # A loaded egg that has waited a while takes a shot that stands fewer doubts.
        plan = self.plan(look, 2 if waited < WAIT_FOR_CLEAR_SHOT / 2 else 1)
        if plan is None:
            # An egg of no colour on the track waits a little too: a puff may hide its match.
            if waited > WAIT_FOR_CLEAR_SHOT or (look not in chain.looks() and waited > 1.5):
                self.dump("no clear shot for %s" % look)
            return
        move_at = plan["launch"] - 1 / aiming.FRAMES_PER_SECOND - self.turn_wait
        if time.monotonic() > move_at + 0.05:
            return  # seeing and choosing took too long: look again
        target = plan["target"]
        egg = chain.eggs[target]
        meeting_point = chain.position(target, plan["meeting"])
        self.stats["shots"] += 1
        record = dict(number=self.stats["shots"], look=look, bonus=egg.bonus, run=plan["run"],
                      step=chain.steps[target], seen=chain.moment, speed=chain.speed,
                      planned=plan["launch"], launch=None, aim=plan["aim"], point=meeting_point,
                      flight=plan["meeting"] - plan["launch"],
                      before=self.near_target(chain, look, chain.steps[target]))
        if plan["run"] >= 3 and not egg.bonus:
            self.stats["runs"] += 1
        self.say("shot %d: %s at the %s egg at (%.1f, %.1f) in chain %s -> %s, aim %.3f, "
                 "flight %.2f s" % (record["number"], look, egg.look, *meeting_point,
                                    "".join("*" if name in eggs.BONUS_LOOKS else name[0]
                                            for name in chain.looks()),
                                    "a bonus" if egg.bonus else "a run of %d" % plan["run"],
                                    plan["aim"], record["flight"]))
        time.sleep(max(0.0, move_at - time.monotonic()))
        self.shots.append(record)
        self.fire(*plan["pointer"], plan["aim"], record)

    @staticmethod
    def near_target(chain, look, step):
        return sum(1 for other, at in zip(chain.eggs, chain.steps)
                   if other.look == look and abs(at - step) <= NEAR_STEPS)

    def see_in_flight(self, shot, moment):
        """Finds the last shot's egg on its way; keeps the first such picture."""
        if not self.shots or self.shots[-1]["launch"] is None or self.kind is None:
            return
        last = self.shots[-1]
        flying = moment - last["launch"]
        if not 0.05 < flying < last["flight"]:
            return
        x, y = aiming.flight_position(last["aim"], flying)
        px, py = (int(round(v)) for v in field.world_to_pixel(x, y))
        box = (max(px - 40, 0), max(py - 40, 0), min(px + 40, 800), min(py + 40, 600))
        for look, fx, fy, _ in eggs.find_things(shot, self.backgrounds[self.kind], self.looks,
                                                box, eggs.EGG_COLOURS):
            if look == last["look"] and math.hypot(fx - x, fy - y) < 1.6:
                self.save_once("shot-in-flight.png", picture_with_marks(
                    shot, [(fx, fy, (255, 255, 255)), (*last["point"], (255, 0, 255))],
                    [(aiming.loaded_centre(last["aim"]), last["point"])]))
                return

    def follow_shots(self, shot, moment):
        """Sees what became of the aimed shots. The shot egg starts on the cell of the egg it
        hit and shows as an egg of its own only once the chain has made room, 14 steps
        (1.6 s) later; by then an egg that completed a run of three has hatched instead."""
        for fired in list(self.shots):
            if fired["launch"] is None:
                continue
            meeting = fired["launch"] + fired["flight"]
            if moment > meeting + 3.0:
                self.shots.remove(fired)
                continue
            if fired["bonus"]:
                continue
            if fired["run"] >= 3:
                if not fired.get("hatched") and meeting + 0.5 < moment and self.chicks_near(
                        fired["point"], CHICK_RADIUS + 4 * (moment - meeting), moment):
                    fired["hatched"] = True
                    self.stats["runs_hatched"] += 1
            elif not fired.get("checked") and meeting + 1.7 < moment:
                fired["checked"] = True
                self.stats["checked"] += 1
                step = fired["step"] + fired["speed"] * (moment - fired["seen"])
                if self.near_target(self.chain, fired["look"], step) > fired["before"]:
                    self.stats["joined"] += 1
                else:
                    self.say("shot %d: no new %s egg seen by its target"
                             % (fired["number"], fired["look"]))

    def chicks_near(self, point, radius, moment):
        if not self.chick_sightings or self.chick_sightings[-1][0] != moment:
            return False
        return any(math.hypot(x - point[0], y - point[1]) < radius
                   for x, y in self.chick_sightings[-1][1])

    # -- the game ------------------------------------------------------------------------------

    def play(self, seconds):
        self.start()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self.game.running():
                raise PlayFailed("the program ended during play")
            shot, moment = self.screenshot()
            won = self.caption_says_won(shot, moment)
            if won or (self.kind and self.panel_says_won(shot, moment)):
                self.save_once("level2.png", Image.fromarray(shot))
                self.say("level 1 won")
                return time.monotonic() - self.began
            if not self.look_around(shot, moment):
                continue
            self.follow_shots(shot, moment)
            if self.fired_at is None:
                # The first egg is loaded as play begins; firing it away shows the empty gun.
                self.dump("to see the empty gun")
                continue
            look = self.loaded_look(shot)
            if look is None:
                if moment - self.fired_at > RELOAD_DUE + 3:
                    time.sleep(0.5)  # surely loaded by now, whatever the empty gun showed
                    self.dump("no egg seen loaded")
                continue
            if len(self.chain):
                self.shoot(look, moment)
        raise PlayFailed("level 1 not won in %d s" % seconds)


def main(game_dir, out_dir, seconds="300"):
    end_cleanly_on_terminate()
    out_dir = Path(out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    for old in out_dir.glob("*.png"):
        old.unlink()
    with GameSession(game_dir, out_dir / "logs", "win") as game:
        player = Player(game, game_dir, out_dir)
        try:
            took = player.play(float(seconds))
        except BaseException:
            player.keep_recent()
            raise
        finally:
            (out_dir / "play-log.txt").write_text("\n".join(player.log) + "\n")
    stats = player.stats
    result = ("won level 1 in %.0f s (from the program's start): %d aimed shots; %d of %d "
              "shots that should join the chain seen joined, chicks seen after %d of %d shots "
              "that should complete a run of three; %d eggs fired away, %d chicks, %d lives "
              "lost; clicks %.3f s from their planned moment at most"
              % (took, stats["shots"], stats["joined"], stats["checked"], stats["runs_hatched"],
                 stats["runs"], stats["dumps"], stats["chicks"], stats["lives_lost"],
                 max((abs(late) for late in stats["lateness"]), default=0)))
    print(result)
    (out_dir / "result.txt").write_text(result + "\n")
    problems = []
    if stats["joined"] == 0 and stats["runs_hatched"] == 0:
        problems.append("no shot egg was seen joining the chain (as a new egg by its target, "
                        "or completing a run that hatched)")
    # The last run's chicks go with the level at once; those of earlier hatchings must show.
    if stats["chicks"] == 0:
        problems.append("no chick was seen hatching")
    if not stats["chick_rise"]:
        problems.append("no chick was seen running up the field")
    if not stats["score_changed"]:
        problems.append("the score on the panel never changed")
    if problems:
        raise PlayFailed("; ".join(problems))


if __name__ == "__main__":
    try:
        main(*sys.argv[1:4])
    except (PlayFailed, SessionError) as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
