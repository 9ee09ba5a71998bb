"""The contact sheet: every picture of the game folder at its windowed on-screen size, labelled,
on a checkerboard that shows transparency; then the particle textures and the font.

Pictures are drawn at 40*sx x 40*sy pixels for scale (sx, sy), as a 800 x 600 window shows them.
"""
from fnmatch import fnmatchcase
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from formats import dds, wid
from lib.style import GRASS, SKY, STRAW, TEXT_BOARD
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
            draw.text((x, y + height_ + 2), label, font=self.label_font, fill=MISSING if picture is None else INK)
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


def font_samples(font: Font, width: int = 800) -> Image.Image:
    """Texts of the game's screens at their scales and colours on the grounds they are printed on."""
    height = width * 3 // 8
    screen = np.zeros((height, width, 3), np.float32)
    screen[:, : width // 2] = TEXT_BOARD
    screen[:, width // 2 :] = GRASS
    screen[height // 2 :, width // 2 :] = STRAW
    screen[height // 2 :, : width // 2] = SKY
    # The strip is the top half of the field: y from 12 down to 0.
    yellow, white, black = (1, 1, 0, 1), (1, 1, 1, 1), (0, 0, 0, 1)
    for i, (name, score) in enumerate([("Henrietta", 5230), ("Zoë Åström", 1200), ("Bob", 800)]):
        print_text(screen, font, ("%10s %6d" % (name, score)).encode("cp1252"), -15.5, 11.3 - 0.98 * i,
                   (0.5, 0.5), 0.1, yellow)
    # An options row: label, marker line, the two values and their slash, 10 units left of the screen.
    print_text(screen, font, b"Sound", -15.7, 8.2, (0.5, 0.5), 0.1, black)
    print_text(screen, font, b"_" * 20, -15.7, 8.2, (0.5, 0.5), 0.1, black)
    print_text(screen, font, b"on", -10.2, 8.2, (0.5, 0.5), 0.1, white)
    print_text(screen, font, b"/", -7.2, 8.2, (0.5, 0.5), 0.1, black)
    print_text(screen, font, b"off", -5.7, 8.2, (0.5, 0.5), 0.1, black)
    print_text(screen, font, b"Your name:", -15, 5.8, (0.4, 0.4), 0.1, black)
    print_text(screen, font, "Åsa Öberg".encode("cp1252"), -15, 4.8, (0.4, 0.4), 0.1, white)
    print_text(screen, font, b"_" * 17, -15.7, 4.8, (0.6, 0.6), 0.1, black)
    print_text(screen, font, b"Level 7", 1, 10.5, (1, 1), 0.1, white)
    print_text(screen, font, b"123456", 11, 10.5, (0.32, 0.5), 0.05, yellow)
    print_text(screen, font, b"PAUSE", 8, 6, (2, 2), 1, white, centred=True)
    return Image.fromarray((np.clip(screen, 0, 1) * 255).astype(np.uint8), "RGB").convert("RGBA")


def _font(sheet: Sheet, game_dir: Path):
    path = game_dir / FONT_PATH
    if not path.is_file():
        sheet.add(None, f"{FONT_PATH[5:]} (missing)", size=(200, 100))
        return
    metrics, _, atlas = wid.decode(path.read_bytes())
    # The rows of printable codes (0x20..0xFF), at a quarter of the atlas's size.
    printable = atlas.crop((0, 2 * metrics.cell_height, atlas.width, atlas.height))
    sheet.add(printable.resize((printable.width // 4, printable.height // 4), Image.LANCZOS), "_font atlas, 1/4 size")
    sheet.add(font_samples(Font(metrics, atlas)), "font as the engine draws it in a window")


def write_contact_sheet(game_dir: Path, out_png: Path) -> None:
    game_dir = Path(game_dir)
    pictures = [e for e in read_manifest() if e.is_sprite_picture]
    sheet = Sheet()
    placed = set()
    for title, patterns in SECTIONS:
        members = [e for e in pictures if e.path not in placed and any(fnmatchcase(e.path, p) for p in patterns)]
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
