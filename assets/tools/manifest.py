"""The manifest of the game folder (assets/manifest.txt) and which asset area makes each file."""
from dataclasses import dataclass
from fnmatch import fnmatchcase
from pathlib import Path

MANIFEST = Path(__file__).resolve().parent.parent / "manifest.txt"
EXTRAS = {"data/_font/LICENSE.txt"}  # made beside the listed files, never loaded by the game


@dataclass(frozen=True)
class Entry:
    path: str  # relative to the game folder, with forward slashes
    scale_x: float  # 0 0: not a picture sprite
    scale_y: float
    use: str

    @property
    def is_sprite_picture(self) -> bool:
        return self.scale_x > 0 and self.scale_y > 0


def read_manifest(path: Path = MANIFEST) -> list:
    entries = []
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split(None, 3)
        if len(fields) < 3:
            raise ValueError(f"{path}:{number}: expected a path and two scales")
        use = fields[3] if len(fields) > 3 else ""
        entries.append(Entry(fields[0], float(fields[1]), float(fields[2]), use))
    return entries


# Which areas make which files, first match first. A file is required once every area named for
# it has generators; files whose maker is still open between two areas name both.
OWNERS = [
    (("data/particle_*.dds", "data/sprite.x"), ("formats",)),
    (("data/_font/*",), ("font",)),
    (("sound/*",), ("audio",)),
    (("wdata/*", "*.url"), ("menu", "wdata")),
    (
        (
            "data/background.jpg", "data/cow*.png", "data/bird*.png", "data/snail*.png", "data/PMM*.png",
            "data/AMM*.png", "data/Options.png", "data/Ask.png", "data/Records.png", "data/over*.png",
        ),
        ("menu",),
    ),
    (
        (
            "data/gameground.jpg", "data/pipe_*.png", "data/conv*.png", "data/mouse*.png", "data/hens/*",
            "data/eggs/*", "data/gun*.png", "data/snake*.png", "data/chick*.png", "data/panel.png",
            "data/life.png", "data/cock.png",
        ),
        ("play",),
    ),
    (("*",), ("play", "menu")),
]


def owners(path: str) -> tuple:
    for patterns, areas in OWNERS:
        if any(fnmatchcase(path, pattern) for pattern in patterns):
            return areas
    raise AssertionError("the last pattern matches everything")
