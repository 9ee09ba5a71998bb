"""Developer preview: each menu screen as the game shows it at 800 x 600, with sample texts
printed at the game's places in a monospaced font. Not part of the build.

    /usr/bin/python3 assets/menu/preview.py BUILT_GAME_FOLDER OUT_FOLDER
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))  # assets/, for standalone runs

from PIL import Image, ImageDraw, ImageFont

MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
BLACK, WHITE, YELLOW, RED = (0, 0, 0), (255, 255, 255), (255, 255, 0), (255, 0, 0)


def screen(x, y):
    return 400 + x * 25, 300 - y * 25


def place(frame, picture_path, x, y, sx, sy):
    picture = Image.open(picture_path).convert("RGBA")
    w, h = round(40 * sx), round(40 * sy)
    picture = picture.resize((w, h), Image.LANCZOS)
    px, py = screen(x, y)
    frame.alpha_composite(picture, (round(px - w / 2), round(py - h / 2)))


def text_at(frame, words, x, y, scale, colour, scale_y=None):
    scale_y = scale if scale_y is None else scale_y
    cap_px = 1.4 * scale_y * 25
    font = ImageFont.truetype(MONO, max(6, round(cap_px / 0.73)))
    draw = ImageDraw.Draw(frame)
    advance = 1.2 * scale * 25
    px, py = screen(x, y)
    for i, ch in enumerate(words):
        draw.text((px + i * advance, py + cap_px / 2), ch, font=font, fill=colour, anchor="ls")


def base(game):
    frame = Image.new("RGBA", (800, 600))
    frame.alpha_composite(Image.open(game / "data/background.jpg").convert("RGBA").resize((800, 600), Image.LANCZOS))
    return frame


def main_menu(game, lit="Options"):
    frame = base(game)
    for i, name in enumerate(["Start", "Options", "Help", "Highscores", "Web", "Exit"]):
        place(frame, game / f"data/PMM{name}.png", 6, 8 - 2 * i, 6, 1)
        if name == lit:
            place(frame, game / f"data/AMM{name}.png", 6, 8 - 2 * i, 6, 1)
    for name, x, y in (("cow1", -9, -9), ("bird2", -2, 10), ("snail1", 10.5, -9)):
        if (game / f"data/{name}.png").exists():
            place(frame, game / f"data/{name}.png", x, y, 1, 1)
    return frame


def options(game):
    frame = base(game)
    place(frame, game / "data/Options.png", 0, 0, 12, 12)
    text_at(frame, "____________________", -5.7, 2.5, 0.5, BLACK)
    rows = [("Display", "Window", "Full screen", 4.5), ("Sound", "On", "Off", 2.5),
            ("Music", "On", "Off", 0.5)]
    for label, first, second, y in rows:
        text_at(frame, label, -5.7, y, 0.5, BLACK)
        text_at(frame, first, -0.2, y, 0.5, WHITE)
        text_at(frame, "/", 2.8, y, 0.5, BLACK)
        if second == "Full screen":
            text_at(frame, second, 4.3, y, 0.4, BLACK, 0.5)
        else:
            text_at(frame, second, 4.3, y, 0.5, BLACK)
    text_at(frame, "Your text: Farmer", -5.7, -1.4, 0.5, BLACK)
    text_at(frame, "Boss key", -5.7, -3.2, 0.5, BLACK)
    text_at(frame, "F12+SHIFT", 2, -3.2, 0.4, BLACK)
    text_at(frame, "Apply", -4, -5.5, 0.5, WHITE)
    text_at(frame, "Cancel", -4, -7, 0.5, BLACK)
    return frame


def records(game):
    frame = base(game)
    place(frame, game / "data/Records.png", 0, 0, 12, 12)
    names = ["Henrietta", "Rooster", "Clucky", "Pip", "Maggie", "Bantam", "Goldie", "Nugget",
             "Speckles", "Omelette"]
    for i in range(1, 11):
        text_at(frame, "%10s %6d" % (names[i - 1], 1100 - 100 * i), -5.5, 6.5 - 0.98 * i, 0.5, YELLOW)
    text_at(frame, "Back", -6, -5.5, 0.4, WHITE)
    text_at(frame, "Clear the table", -5, -6.5, 0.4, BLACK)
    text_at(frame, "Show the table on the web", -4, -7.5, 0.4, BLACK, 0.33)
    return frame


def name_entry(game):
    frame = base(game)
    place(frame, game / "data/Records.png", 0, 0, 12, 12)
    text_at(frame, "Your score: 12345", -4.3, 4, 0.4, BLACK)
    text_at(frame, "Enter your name", -3.9, 1, 0.4, BLACK)
    text_at(frame, "_" * 17, -5.7, 0, 0.6, BLACK)
    text_at(frame, "Henrietta", -0.25 * 9, 0, 0.4, WHITE)
    text_at(frame, "Your text", -2.8, -1, 0.4, BLACK)
    text_at(frame, "_" * 17, -5.7, -2, 0.6, BLACK)
    text_at(frame, "Farmer", -0.25 * 6, -2, 0.4, BLACK)
    text_at(frame, "OK", -3.5, -5.5, 0.4, BLACK)
    text_at(frame, "Cancel", 1, -5.5, 0.4, WHITE)
    return frame


def help_screen(game, page):
    frame = base(game)
    place(frame, game / "data/Records.png", 0, 0, 12, 12)
    place(frame, game / f"data/over{page}.png", 0, 1, 8, 6)
    text_at(frame, "Previous", -5, -6.7, 0.3, BLACK, 0.5)
    text_at(frame, "Next", -0.3, -6.7, 0.3, WHITE, 0.5)
    text_at(frame, "Back", 3.7, -6.7, 0.3, BLACK, 0.5)
    return frame


def ask(game, red=False):
    frame = base(game)
    place(frame, game / "data/Ask.png", 0, 0, 8, 6)
    if red:
        text_at(frame, "No answer from", -2.4, 2, 0.5, RED)
        text_at(frame, "the score server.", -3.1, 1, 0.5, RED)
        text_at(frame, "Try again?", -2.2, 0, 0.5, RED)
    else:
        text_at(frame, "Quit the game?", -3.5, 1, 0.5, YELLOW)
    text_at(frame, "Yes", -3, -2.5, 0.5, WHITE)
    text_at(frame, "No", 1.5, -2.5, 0.5, BLACK)
    return frame


def exit_screen(game, state="disabled"):
    """The exit screen from wdata/config.ini: background, buttons, the countdown digit."""
    lines = (game / "wdata/config.ini").read_text().splitlines()
    frame = Image.new("RGBA", (800, 600))
    frame.alpha_composite(Image.open(game / lines[1].replace("\\", "/")).convert("RGBA").resize((800, 600), Image.LANCZOS))

    def put(rect_line, picture):
        x, y, w, h = (int(v) for v in rect_line.split(" "))
        image = Image.open(game / picture.replace("\\", "/")).convert("RGBA").resize((w, h), Image.LANCZOS)
        frame.alpha_composite(image, (x, y))

    put(lines[3], lines[4])
    exit_picture = {"disabled": lines[12], "normal": lines[10], "hover": lines[11]}[state]
    put(lines[8], exit_picture)
    if state == "disabled":
        cx, cy = (int(v) for v in lines[13].split(" "))
        size = int(lines[17])
        colour = tuple(int(v) for v in lines[15].split(" "))
        text_at(frame, "5", cx * 0.04 - 16, 12.2 - cy * 0.04, size * 0.06, colour)
    return frame


def main():
    game, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    shots = {"menu": lambda: main_menu(game), "options": lambda: options(game),
             "records": lambda: records(game), "name_entry": lambda: name_entry(game),
             "ask": lambda: ask(game), "ask_red": lambda: ask(game, red=True),
             "exit": lambda: exit_screen(game), "exit_hover": lambda: exit_screen(game, "hover")}
    for page in range(1, 7):
        shots[f"help{page}"] = lambda page=page: help_screen(game, page)
    only = sys.argv[3:]
    for name, make in shots.items():
        if only and name not in only:
            continue
        try:
            make().convert("RGB").save(out / f"{name}.png")
        except FileNotFoundError as missing:
            print(f"{name}: {missing}")


if __name__ == "__main__":
    main()
