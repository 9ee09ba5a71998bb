"""Makes the two songs, "sound/1.xm" (menus) and "sound/2.xm" (play), as XM modules.

Run alone: /usr/bin/python3 assets/audio/make_music.py OUT_DIR
"""

import sys
from pathlib import Path

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from audio import song_game, song_menu

SONGS = {
    "sound/1.xm": song_menu.compose,
    "sound/2.xm": song_game.compose,
}


def build(out_dir: Path) -> None:
    for relative_path, compose in SONGS.items():
        path = Path(out_dir) / relative_path
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(compose().to_bytes())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_music.py OUT_DIR")
    build(Path(sys.argv[1]))
