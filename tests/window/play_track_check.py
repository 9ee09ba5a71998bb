"""Eggs roll inside the pipe's channel, on both tracks, in the real game.

Starts the built game (a fresh copy each time) under an Xvfb of its own, clicks Start on the
main menu and checks the play screen: the yard's ground, the conveyor, the panel, the level
caption and the hens. Then, once eggs roll, it photographs the field at several moments and
checks that every egg found lies on the channel of the track that is drawn: its centre within
a couple of grid units of a cell a lone egg passes through. The track is drawn at random at
each level start, so the game is started again until both tracks have been checked.

    play_track_check.py GAME_DIR OUT_DIR
"""
import sys
import time
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
from vision import eggs, field, hud  # noqa: E402
from vision.session import GameSession, SessionError, end_cleanly_on_terminate  # noqa: E402

MAX_STARTS = 12
CHANNEL_TOLERANCE = 2.0   # grid units from the nearest cell of the egg's way (0.7 seen)
MOMENTS = 8               # screenshots with eggs on the track, per track
MOMENT_SPACING = 4.0      # seconds between them: the eggs pass a few corners
START_BUTTON = field.world_to_pixel(6, 8)
PARKED_POINTER = (795, 595)  # bottom right of the panel: the drawn cursor covers nothing


class CheckFailed(Exception):
    def __init__(self, message, shot=None):
        super().__init__(message)
        self.shot = shot  # the last screenshot, kept with the other pictures


def save(shot, path, marks=()):
    picture = Image.fromarray(shot)
    draw = ImageDraw.Draw(picture)
    for x, y, colour in marks:
        px, py = field.world_to_pixel(x, y)
        draw.rectangle([px - 11, py - 13, px + 11, py + 13], outline=colour, width=2)
    picture.save(path)


def wait_for(game, condition, timeout, what):
    """Screenshots until condition(shot, time) gives something true; returns (it, shot, time)."""
    deadline = time.monotonic() + timeout
    shot = None
    while time.monotonic() < deadline:
        if not game.running():
            raise CheckFailed("the program ended while waiting for %s" % what)
        shot, moment = game.screenshot()
        found = condition(shot, moment)
        if found:
            return found, shot, moment
    raise CheckFailed("no %s within %d s" % (what, timeout), shot)


def start_level(game, pictures, out_dir, start):
    """Clicks Start on the main menu; returns (track kind, caption seen, first shot of play)."""
    wait_for(game, lambda shot, _: pictures.main_menu_shown(shot), 120, "main menu")
    game.focus()
    caption_seen = False
    for _ in range(3):
        game.move(*START_BUTTON)
        game.click()
        game.move(*PARKED_POINTER)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            shot, _ = game.screenshot()
            if hud.looks_like_level_caption(hud.caption_mask(shot)):
                if not caption_seen:
                    save(shot, out_dir / ("start%02d-caption.png" % start))
                caption_seen = True
            kind = pictures.track_shown(shot)
            if kind:
                return kind, caption_seen, shot
    name = "start%02d-no-track.png" % start
    save(shot, out_dir / name)
    differences = pictures.pipe_differences(shot)
    raise CheckFailed("clicking Start three times did not bring up a track: the field differs "
                      "from the pictures of track 1 and 2 by %.1f and %.1f (median per channel, "
                      "%s)" % (differences[1], differences[2], name))


def check_play_screen(pictures, shot):
    """The yard's ground, the panel and the conveyor are drawn where the game puts them."""
    problems = []
    for name, difference in (("ground", pictures.ground_difference(shot)),
                             ("panel", pictures.panel_difference(shot)),
                             ("conveyor", pictures.conveyor_difference(shot))):
        if difference > 6:
            problems.append("%s differs from its picture by %.1f (median per channel)"
                            % (name, difference))
    return problems


HEN_STRIP = (int(field.world_to_pixel(-11, 0)[0]), int(field.world_to_pixel(0, 11.2)[1]),
             int(field.world_to_pixel(8.5, 0)[0]), int(field.world_to_pixel(0, 8.3)[1]))


def hen_on_belt(pictures, shot):
    """A hen walks on the belt: a large part of the strip above the belt differs from the
    ground and the belt's two pictures."""
    left, top, right, bottom = HEN_STRIP
    drawn = shot[top:bottom, left:right].astype(np.int16)
    changed = np.ones(drawn.shape[:2], dtype=bool)
    for belt in pictures.conveyor_backgrounds():
        changed &= np.abs(drawn - belt[top:bottom, left:right]).sum(axis=2) > eggs.CHANGED
    return changed.sum() > 600


def check_track(game, pictures, looks, kind, out_dir, start):
    """Photographs the rolling eggs at several moments; every one must be on the channel."""
    way = field.ways()[kind]
    background = pictures.background(kind)
    wait_for(game, lambda shot, _: hen_on_belt(pictures, shot) or None, 30, "hen on the belt")
    print("  a hen walks on the belt")
    wait_for(game, lambda shot, _: eggs.find_eggs(shot, background, looks) or None, 60,
             "egg on the track")
    moments = 0
    sightings = 0
    worst = 0.0
    furthest = 0
    next_moment = time.monotonic()
    deadline = time.monotonic() + 120
    best_shot = None
    while moments < MOMENTS:
        if time.monotonic() > deadline:
            raise CheckFailed("only %d moments with eggs on track %d in 120 s" % (moments, kind))
        if time.monotonic() < next_moment:
            time.sleep(next_moment - time.monotonic())
        shot, _ = game.screenshot()
        found = eggs.find_eggs(shot, background, looks)
        if not found:
            continue
        next_moment = time.monotonic() + MOMENT_SPACING
        moments += 1
        marks = []
        off_channel = []
        for egg in found:
            index, distance = way.nearest(*egg.grid)
            furthest = max(furthest, index)
            on_channel = distance <= CHANNEL_TOLERANCE
            marks.append((egg.x, egg.y, (255, 0, 255) if on_channel else (255, 0, 0)))
            if distance > CHANNEL_TOLERANCE:
                off_channel.append("%s egg at grid (%.1f, %.1f), %.1f units from the channel"
                                   % (egg.look, egg.grid[0], egg.grid[1], distance))
        sightings += len(found)
        worst = max(worst, max(way.nearest(*egg.grid)[1] for egg in found))
        name = out_dir / ("start%02d-track%d-moment%d.png" % (start, kind, moments))
        save(shot, name, marks)
        print("  moment %d: %d eggs, furthest %d cells along the way, %.1f grid units off it "
              "at most so far" % (moments, len(found), furthest, worst))
        if off_channel:
            raise CheckFailed("on track %d (%s): %s" % (kind, name, "; ".join(off_channel)))
        if best_shot is None or len(found) >= best_shot[1]:
            best_shot = (shot, len(found), marks)
    if sightings < MOMENTS + 4:
        raise CheckFailed("too few eggs seen on track %d: %d in %d moments"
                          % (kind, sightings, moments))
    save(best_shot[0], out_dir / ("track%d.png" % kind), best_shot[2])
    return furthest, worst


def main(game_dir, out_dir):
    end_cleanly_on_terminate()
    out_dir = Path(out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    for old in out_dir.glob("*.png"):
        old.unlink()
    pictures = field.FieldPictures(game_dir)
    looks = eggs.Looks(game_dir)
    checked = {}
    captions = 0
    began = time.monotonic()
    for start in range(1, MAX_STARTS + 1):
        with GameSession(game_dir, out_dir / "logs", "start%02d" % start) as game:
            kind, caption_seen, shot = start_level(game, pictures, out_dir, start)
            captions += caption_seen
            print("start %d: track %d%s"
                  % (start, kind, ", caption LEVEL 1 seen" if caption_seen else ""))
            problems = check_play_screen(pictures, shot)
            if problems:
                save(shot, out_dir / ("start%02d-play.png" % start))
                raise CheckFailed("; ".join(problems))
            if kind not in checked:
                checked[kind] = check_track(game, pictures, looks, kind, out_dir, start)
        if len(checked) == 2:
            break
    if len(checked) < 2:
        raise CheckFailed("only track %s came up in %d starts" % (list(checked), MAX_STARTS))
    if captions == 0:
        raise CheckFailed("the caption LEVEL 1 was never seen after Start")
    result = ("both tracks checked in %d starts, %.0f s; caption seen at %d starts; eggs "
              "reached cells %d (track 1) and %d (track 2) of their way, and were at most %.1f "
              "and %.1f grid units off it" % (start, time.monotonic() - began, captions,
                                              checked[1][0], checked[2][0], checked[1][1],
                                              checked[2][1]))
    print(result)
    (out_dir / "result.txt").write_text(result + "\n")


if __name__ == "__main__":
    try:
        main(*sys.argv[1:3])
    except (CheckFailed, SessionError) as failure:
        if getattr(failure, "shot", None) is not None:
            save(failure.shot, Path(sys.argv[2]) / "failure.png")
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
