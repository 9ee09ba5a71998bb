"""One look for every picture of the game: palette, outline, light, and the picture sizes.

A bright cartoon farmyard: clean dark-brown outlines, light from the top left, warm colours.
Every picture is drawn at twice its on-screen size: a sprite at scale (sx, sy) covers
40*sx x 40*sy screen pixels, so its picture is 80*sx x 80*sy pixels (PX_PER_SCALE).
One world unit is 25 screen pixels, 50 picture pixels (PX_PER_UNIT).
"""

PX_PER_SCALE = 80   # picture pixels per unit of sprite scale (drawn at 2x)
PX_PER_UNIT = 50    # picture pixels per world unit (drawn at 2x)

OUTLINE = (0.23, 0.14, 0.08)      # dark brown line colour for every outline
OUTLINE_WIDTH = 3.0               # in picture pixels (1.5 on screen)
LIGHT = (-0.6, -0.8)              # light comes from the top left (x right, y down)
HIGHLIGHT = (1.0, 0.98, 0.9)      # warm white for shine
SHADOW = (0.25, 0.15, 0.05)       # warm shadow tint, used with alpha

# The yard
SKY = (0.55, 0.82, 0.97)
GRASS = (0.47, 0.75, 0.29)
GRASS_DARK = (0.33, 0.58, 0.2)
EARTH = (0.76, 0.58, 0.38)
WOOD = (0.71, 0.47, 0.26)
WOOD_DARK = (0.48, 0.3, 0.15)
STRAW = (0.95, 0.82, 0.45)
METAL = (0.55, 0.58, 0.62)
METAL_DARK = (0.3, 0.32, 0.36)
PIPE = (0.86, 0.62, 0.36)         # terracotta clay pipe
TEXT_BOARD = (0.42, 0.27, 0.14)   # text area of the boards: black, white and yellow all read on it

# The nine egg colours (codes 1..9) and the pattern that tells each apart without colour.
EGG_COLOURS = {
    "red":      ((0.90, 0.22, 0.21), "dots"),
    "green":    ((0.26, 0.63, 0.28), "stripes"),
    "blue":     ((0.16, 0.71, 0.96), "zigzag"),
    "darkblue": ((0.16, 0.21, 0.58), "stars"),
    "yellow":   ((0.99, 0.85, 0.21), "checks"),
    "pink":     ((0.96, 0.56, 0.69), "hearts"),
    "purple":   ((0.56, 0.14, 0.67), "rings"),
    "orange":   ((0.98, 0.55, 0.0), "waves"),
    "mult":     (None, "rainbow"),
}
EGG_ORDER = ["red", "green", "blue", "darkblue", "yellow", "pink", "purple", "orange", "mult"]

# Lettering on pictures (menu items, boards, help pages): Comfortaa Bold, from fonts-comfortaa.
LETTERING_FONT = "Comfortaa"


def picture_size(scale_x, scale_y):
    """Pixel size of the picture of a sprite shown at scale (scale_x, scale_y)."""
    return round(PX_PER_SCALE * scale_x), round(PX_PER_SCALE * scale_y)
