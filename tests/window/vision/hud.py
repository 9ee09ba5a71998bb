"""The texts of play: the white caption of the game flow ("LEVEL n" or a lives message, printed
from world (-4, 0) across the middle of the field) and the yellow level and score numbers on
the panel (level at world y 9, score at y 4, both ending near x 14.8).
"""
import numpy as np

from . import field

# Characters advance 1.2 world units (30 pixels) from x = -4: "LEVEL " takes the first six.
CAPTION_BOX = (280, 268, 580, 332)       # left, top, right, bottom in client pixels
CAPTION_DIGIT_LEFT = int(field.world_to_pixel(-4 + 6 * 1.2, 0)[0]) - 6
PANEL_LEVEL_BOX = (700, 55, 795, 95)
PANEL_SCORE_BOX = (700, 180, 795, 220)


def _crop(shot, box):
    left, top, right, bottom = box
    return shot[top:bottom, left:right].astype(np.int16)


def caption_mask(shot):
    """White caption pixels (the glyphs' outline is dark, the ground never this white)."""
    return _crop(shot, CAPTION_BOX).min(axis=2) > 225


def glyph_columns(mask, gap=3):
    """Runs of pixel columns holding glyph pixels, as (first, last) client x; gaps narrower
    than `gap` columns do not split a glyph."""
    used = np.flatnonzero(mask.sum(axis=0) > 0)
    runs = []
    for column in used:
        if runs and column - runs[-1][1] <= gap:
            runs[-1][1] = column
        else:
            runs.append([column, column])
    return [(first + CAPTION_BOX[0], last + CAPTION_BOX[0]) for first, last in runs]


def looks_like_level_caption(mask):
    """Six glyphs from x -4: five letters, a space and one digit (a level below 10)."""
    runs = glyph_columns(mask)
    if len(runs) != 6 or mask.sum() < 800:
        return False
    starts_right = abs(runs[0][0] - field.world_to_pixel(-4, 0)[0]) <= 12
    letters_close = all(runs[i + 1][0] - runs[i][1] < 20 for i in range(4))
    space_before_digit = runs[5][0] - runs[4][1] > 25 and runs[5][0] >= CAPTION_DIGIT_LEFT
    return starts_right and letters_close and space_before_digit


def overlap(a, b):
    """Intersection over union of two masks; 1 for two empty masks."""
    union = np.logical_or(a, b).sum()
    return 1.0 if union == 0 else float(np.logical_and(a, b).sum() / union)


def same_word_other_number(mask, level_one_mask):
    """The caption reads like the level-1 caption with another number after "LEVEL"."""
    cut = CAPTION_DIGIT_LEFT - CAPTION_BOX[0]
    word = overlap(mask[:, :cut], level_one_mask[:, :cut])
    number = overlap(mask[:, cut:], level_one_mask[:, cut:])
    return word > 0.85 and mask[:, cut:].sum() > 30 and number < 0.6


def panel_digits(shot, box):
    """Yellow digit pixels of one of the panel's numbers."""
    part = _crop(shot, box)
    return (part[..., 0] > 200) & (part[..., 1] > 200) & (part[..., 2] < 120)
