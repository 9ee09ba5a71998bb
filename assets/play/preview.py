"""A still of the play field as the game shows it, for judging the play pictures together.

    /usr/bin/python3 assets/play/preview.py OUT_DIR [PREVIEW.png] [--scale 1|2]

OUT_DIR holds the built game data (data/...). Sprites are placed as the game places them
(world units, sprite scales, the engine's drawing layers), with a chain of eggs on the track,
hens on the belt, a loaded cannon, chicks, and a made-up level and score on the panel.
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

from lib import track  # noqa: E402

LOOKS = ["red", "green", "blue", "darkblue", "yellow", "pink", "purple", "orange", "mult"]


class Field:
    def __init__(self, data: Path, scale: int):
        self.data = data
        self.k = 25 * scale                     # screen pixels per world unit
        self.image = Image.new("RGBA", (32 * self.k, 24 * self.k), (0, 0, 0, 255))

    def sprite(self, name, x, y, sx=1.0, sy=1.0, degrees=0.0):
        if not (self.data / name).exists():
            print("not made yet:", name)
            return
        picture = Image.open(self.data / name).convert("RGBA")
        size = (max(1, round(1.6 * sx * self.k)), max(1, round(1.6 * sy * self.k)))
        picture = picture.resize(size, Image.LANCZOS)
        if degrees:
            picture = picture.rotate(degrees, resample=Image.BICUBIC, expand=True)
        cx, cy = (x + 16) * self.k, (12 - y) * self.k
        self.image.alpha_composite(picture, (round(cx - picture.width / 2),
                                             round(cy - picture.height / 2)))

    def number(self, text, right_x, y):
        """The panel's numbers: yellow, narrow digits ending at right_x, centred on y."""
        size = int(0.75 * self.k)
        try:
            font = ImageFont.truetype("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", size)
        except OSError:
            font = ImageFont.load_default()
        draw = ImageDraw.Draw(self.image)
        box = draw.textbbox((0, 0), text, font=font)
        w, h = box[2] - box[0], box[3] - box[1]
        strip = Image.new("RGBA", (w + 4, h + 4), (0, 0, 0, 0))
        ImageDraw.Draw(strip).text((2 - box[0], 2 - box[1]), text, font=font, fill=(255, 255, 0, 255))
        strip = strip.resize((max(1, int(strip.width * 0.55)), strip.height), Image.LANCZOS)
        cx, cy = (right_x + 16) * self.k, (12 - y) * self.k
        self.image.alpha_composite(strip, (round(cx - strip.width), round(cy - strip.height / 2)))


def compose(data: Path, scale: int = 1, track_kind: int = 1, aim: float = 0.25) -> Image.Image:
    f = Field(data, scale)
    walls = track.read_walls()[track_kind]
    way = track.egg_way(walls)
    # layer of priority 2, in the order the game creates the sprites
    f.sprite("data/gameground.jpg", 0, 0, 20, 15)
    f.sprite("data/cock.png", -14, -9, 3, 4)
    f.sprite("data/gun_wheel.png", -13, -10, 2, 2, degrees=20)
    f.sprite("data/pipe_vert.png" if track_kind == 1 else "data/pipe_hor.png", -2, 0, 12, 11)
    f.sprite("data/conv1.png", -2.4, 7.6, 18, 3)
    f.sprite("data/mouseplace.png", 10.7, 3.2, 4, 0.5)
    for i, x in enumerate((-6.0, 1.5, 9.0)):
        f.sprite(f"data/hens/{LOOKS[(i * 4 + 2) % 9]}hen.png", x,
                 0.1 * math.sin(2 * (x - 16)) + 9.7, 2, 2)
    # sprites whose priority was never set
    f.sprite("data/snake1.png", 9.3, -7.7, 5, 5)
    f.sprite("data/logo.png", 13.7, -10, 3, 2)
    f.sprite("data/mouse1.png", 10.7, 6.3, 4, 4)
    phi = 0.7 * aim + math.pi / 4
    f.sprite("data/eggs/red/2.png", 3 * math.cos(phi) - 12.8, 3 * math.sin(phi) - 10.4)
    f.sprite("data/panel.png", 13.9, 0, 2.6, 15)
    for y in (0, -3, -6):
        f.sprite("data/life.png", 14, y)
    f.sprite("data/gun.png", -12.2, -9.6, 3, 3, degrees=math.degrees(aim))
    f.sprite("data/gun_wheel.png", -12, -10.5, 2, 2, degrees=-10)
    chain = way[40:700:14]
    for i, (gx, gy) in enumerate(reversed(chain)):
        look = LOOKS[(i // 2 + i // 5) % 6] if i != 9 else "stop"
        frame = 1 + (i * 3) % 8
        if i in (20, 21, 22):
            frame = 9 + (i - 20)
        f.sprite(f"data/eggs/{look}/{frame}.png", -10.1 + gx / 10, 5.3 - gy / 10)
    for x, y, frame in ((-3.0, -1.0, 1), (-2.2, 1.4, 2), (3.5, -3.0, 1)):
        f.sprite(f"data/chick{frame}.png", x, y)
    f.number("3", 14.5, 9)
    f.number("1250", 14.8, 4)
    f.sprite("data/curshoot.png", -2.0, 2.5)
    return f.image.convert("RGB")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "/tmp/play_out")
    target = Path(sys.argv[2] if len(sys.argv) > 2 else "/tmp/play_preview.png")
    scale = int(sys.argv[sys.argv.index("--scale") + 1]) if "--scale" in sys.argv else 1
    kind = int(sys.argv[sys.argv.index("--track") + 1]) if "--track" in sys.argv else 1
    compose(out, scale, kind).save(target)
    print(target)


if __name__ == "__main__":
    main()
