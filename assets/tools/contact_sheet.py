"""The contact sheet: every picture of the game folder at its windowed on-screen size, labelled,
on a checkerboard that shows transparency; then the particle textures and the font.

Pictures are drawn at 40*sx x 40*sy pixels for scale (sx, sy), as a 800 x 600 window shows them.
"""
from fnmatch import fnmatchcase
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from formats import dds, wid
from lib.style import GRASS, SKY
from tools.manifest import read_manifest
from tools.text_preview import Font, print_text

SCREEN_PX_PER_SCALE = 40
WIDTH = 1720
MARGIN, GAP, LABEL_HEIGHT = 16, 14, 16
CHECKER = 8
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
INK, MISSING, DARK = (40, 40, 48), (200, 40, 40), (38, 44, 52)

# Sections of the sheet, in order: the first whose patterns match a picture takes it.
SECTIONS = [
    ("Full-screen pictures", ("data/*.jpg", "data/loading.png")),
    ("Boards and help pages", ("data/Options.png", "data/Records.png", "data/Ask.png", "data/over*.png",
                               "data/gameover.png")),
    ("Main menu", ("data/PMM*", "data/AMM*", "data/logo.png", "data/cursor.png", "data/curshoot.png")),
    ("Yard", ("data/pipe_*", "data/conv*", "data/panel.png", "data/cock.png", "data/life.png", "data/mouse*",
              "data/gun*", "data/snake*", "data/chick*")),
    ("Hens", ("data/hens/*",)),
    ("Eggs", ("data/eggs/*",)),
    ("Animals of the menu", ("data/cow*", "data/bird*", "data/snail*")),
    ("Other pictures", ("*",)),
]
PARTICLE_TINTS = {  # the colours the game gives them, to judge them as they are seen
    "data/particle_clot.dds": [(1, 1, 1)],
    "data/particle_sharp.dds": [(1, 1, 0), (1, 0.5, 0), (1, 0, 0)],
    "data/particle_dust.dds": [(1, 0, 0), (0, 0.6, 1), (1, 1, 1)],
}
FONT_PATH = "data/_font/CyrillicHover.wid"


class Sheet:
    """A growing column of rows; each row is a shelf of labelled tiles."""

    def __init__(self):
        self.tiles = []  # (x, y, picture RGBA or None, label, backdrop)
        self.titles = []  # (y, text)
        self.label_font = ImageFont.truetype(LABEL_FONT, 11)
        self.title_font = ImageFont.truetype(TITLE_FONT, 18)
        self.y = MARGIN
        self.x = MARGIN
        self.row_height = 0

    def new_row(self):
        if self.row_height:
            self.y += self.row_height + LABEL_HEIGHT + GAP
        self.x, self.row_height = MARGIN, 0

    def title(self, text):
        self.new_row()
        self.titles.append((self.y, text))
        self.y += 28

    def add(self, picture, label, size=None, backdrop=None):
        width, height = picture.size if picture is not None else size
        tile_width = max(width, int(self.label_font.getlength(label)) + 4)
        if self.x + tile_width > WIDTH - MARGIN and self.x > MARGIN:
            self.new_row()
        self.tiles.append((self.x, self.y, picture, label, backdrop, (width, height)))
        self.x += tile_width + GAP
        self.row_height = max(self.row_height, height)

    def render(self) -> Image.Image:
        self.new_row()
        height = self.y + MARGIN
        tile = np.full((2 * CHECKER, 2 * CHECKER, 4), 255, np.uint8)
        tile[:, :, :3] = 205
        tile[:CHECKER, CHECKER:, :3] = tile[CHECKER:, :CHECKER, :3] = 178
        repeats = (height // (2 * CHECKER) + 1, WIDTH // (2 * CHECKER) + 1, 1)
        sheet = Image.fromarray(np.ascontiguousarray(np.tile(tile, repeats)[:height, :WIDTH]), "RGBA")
        draw = ImageDraw.Draw(sheet)
        for y, text in self.titles:
            draw.text((MARGIN, y), text, font=self.title_font, fill=INK)
        for x, y, picture, label, backdrop, (width, height_) in self.tiles:
            if backdrop is not None:
                draw.rectangle([x, y, x + width - 1, y + height_ - 1], fill=backdrop)
            if picture is None:
                draw.rectangle([x, y, x + width - 1, y + height_ - 1], outline=MISSING, width=2)
                draw.line([x, y, x + width - 1, y + height_ - 1], fill=MISSING, width=2)
                draw.line([x, y + height_ - 1, x + width - 1, y], fill=MISSING, width=2)
            else:
                sheet.alpha_composite(picture, (x, y))
            ink = MISSING if picture is None else INK
            draw.text((x, y + height_ + 2), label, font=self.label_font, fill=ink)
        return sheet.convert("RGB")


def _on_screen(path: Path, entry):
    size = (round(SCREEN_PX_PER_SCALE * entry.scale_x), round(SCREEN_PX_PER_SCALE * entry.scale_y))
    if not path.is_file():
        return None, size
    with Image.open(path) as picture:
        return picture.convert("RGBA").resize(size, Image.LANCZOS), size


def _particles(sheet: Sheet, game_dir: Path):
    for name, tints in PARTICLE_TINTS.items():
        path = game_dir / name
        if not path.is_file():
            sheet.add(None, f"{name[5:]} (missing)", size=(64, 64))
            continue
        white = dds.decode(path.read_bytes())
        for i, tint in enumerate(tints):
            rgba = white.astype(np.float32)
            rgba[:, :, :3] *= np.array(tint, np.float32)
            label = name[5:] if i == 0 else f"tinted {i + 1}"
            picture = Image.fromarray(rgba.astype(np.uint8), "RGBA").resize((96, 96), Image.BICUBIC)
            sheet.add(picture, label, backdrop=DARK)


def _scene(game_dir: Path, ground: str, fallback, sprites) -> np.ndarray:
    """An 800 x 600 field: the ground picture, then (file, x, y, scale x, scale y) sprites."""
    screen = np.empty((600, 800, 3), np.float32)
    screen[:] = fallback
    for name, x, y, sx, sy in [(ground, 0, 0, 20, 15)] + sprites:
        path = game_dir / name
        if not path.is_file():
            continue
        w, h = round(SCREEN_PX_PER_SCALE * sx), round(SCREEN_PX_PER_SCALE * sy)
        with Image.open(path) as picture:
            rgba = np.asarray(picture.convert("RGBA").resize((w, h), Image.LANCZOS), np.float32) / 255
        left, top = round((x + 16) * 25 - w / 2), round((12 - y) * 25 - h / 2)
        region = screen[top : top + h, left : left + w]
        alpha = rgba[: region.shape[0], : region.shape[1], 3:4]
        region[:] = rgba[: region.shape[0], : region.shape[1], :3] * alpha + region * (1 - alpha)
    return screen


def font_scenes(game_dir: Path, font: Font) -> list:
    """Two screens with the game's texts at their places, scales and colours, in a window."""
    yellow, white, black = (1, 1, 0, 1), (1, 1, 1, 1), (0, 0, 0, 1)
    table = _scene(game_dir, "data/background.jpg", SKY, [("data/Records.png", 0, 0, 12, 12)])
    scores = [("Henrietta", 9120), ("Zoë Åström", 5230), ("Bob", 800)]
    scores += [("Coopward", 1000 - 100 * i) for i in range(3, 10)]
    for i, (name, score) in enumerate(scores, 1):
        line = ("%10s %6d" % (name, score)).encode("cp1252")
        print_text(table, font, line, -5.5, 6.5 - 0.98 * i, (0.5, 0.5), 0.1, yellow)
    print_text(table, font, b"Back", -6, -5.5, (0.4, 0.4), 0.1, white)
    print_text(table, font, b"Clear the table", -5, -6.5, (0.4, 0.4), 0.1, black)
    print_text(table, font, b"Best scores on the web", -4, -7.5, (0.4, 0.33), 0.1, black)

    play = _scene(game_dir, "data/gameground.jpg", GRASS, [("data/panel.png", 13.9, 0, 2.6, 15),
                                                            ("data/pipe_vert.png", -2, 0, 12, 11)])
    print_text(play, font, b"Level 7", -4, 0, (1, 1), 0.1, white)
    for text, x, y in ((b"7", 14.5, 9), (b"123456", 14.8, 4)):  # the panel's compact digits
        print_text(play, font, text, x - 0.2 * len(text), y, (0.32, 0.5), 0.05, yellow, centred=True)
    print_text(play, font, b"PAUSE", 0, -7, (2, 2), 1, white, centred=True)
    as_pictures = [(np.clip(s, 0, 1) * 255).astype(np.uint8) for s in (table, play)]
    return [Image.fromarray(s, "RGB").convert("RGBA") for s in as_pictures]


def _font(sheet: Sheet, game_dir: Path):
    path = game_dir / FONT_PATH
    if not path.is_file():
        sheet.add(None, f"{FONT_PATH[5:]} (missing)", size=(200, 100))
        return
    metrics, _, atlas = wid.decode(path.read_bytes())
    # The rows of printable codes (0x20..0xFF), at a quarter of the atlas's size.
    printable = atlas.crop((0, 2 * metrics.cell_height, atlas.width, 16 * metrics.cell_height))
    quarter = printable.resize((printable.width // 4, printable.height // 4), Image.LANCZOS)
    sheet.add(quarter, "_font atlas, 1/4 size")
    for scene, label in zip(font_scenes(game_dir, Font(metrics, atlas)), ("high scores", "play field")):
        sheet.add(scene, f"font on the {label}, drawn as the engine draws it in a window")


def write_contact_sheet(game_dir: Path, out_png: Path) -> None:
    game_dir = Path(game_dir)
    pictures = [e for e in read_manifest() if e.is_sprite_picture]
    sheet = Sheet()
    placed = set()
    for title, patterns in SECTIONS:
        members = [
            e for e in pictures if e.path not in placed and any(fnmatchcase(e.path, p) for p in patterns)
        ]
        if not members:
            continue
        sheet.title(title)
        previous_folder = None
        for entry in members:
            folder = entry.path.rsplit("/", 1)[0]
            if title == "Eggs" and folder != previous_folder:
                sheet.new_row()  # one row per egg kind
            previous_folder = folder
            picture, size = _on_screen(game_dir / entry.path, entry)
            sheet.add(picture, entry.path[5:] if entry.path.startswith("data/") else entry.path, size=size)
            placed.add(entry.path)
    sheet.title("Particle textures (on dark, plain and tinted as the game colours them)")
    _particles(sheet, game_dir)
    sheet.title("Game font")
    _font(sheet, game_dir)
    out_png = Path(out_png)
    out_png.parent.mkdir(parents=True, exist_ok=True)
    sheet.render().save(out_png, compress_level=1)
