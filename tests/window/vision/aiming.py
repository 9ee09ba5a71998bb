"""The gun as the game computes it: where the pointer turns it, where the loaded egg sits, and
how the fired egg flies, hits and leads a moving chain.

With the pointer at world (cx, cy) the gun's aim is a = atan((cy + 12) / (cx + 16) - pi/4),
kept while -pi/4 < a < pi/4. The loaded egg sits at (3 cos phi - 12.8, 3 sin phi - 10.4),
phi = 0.7 a + pi/4, and flies from there at the angle a + pi/4, 0.2 world units a frame at 60
frames a second. It hits the first egg of the chain, front first, whose picture is less than
1 world unit from its own; both pictures sit the same way on their points, so the pictures'
centres serve as well as the sprite points.
"""
import math

from . import field

FRAMES_PER_SECOND = 60
STEP = 0.2
SPEED = STEP * FRAMES_PER_SECOND
HIT_DISTANCE = 1.0
# Aims the pointer can give: below atan(-pi/4) the pointer would have to be left of or below
# the field's corner; the top of the fan is open.
LOWEST_AIM = math.atan(-math.pi / 4) + 0.01
HIGHEST_AIM = math.pi / 4 - 0.01


def loaded_centre(aim):
    """Centre of the loaded egg's picture for a gun aim."""
    phi = 0.7 * aim + math.pi / 4
    x, y = 3 * math.cos(phi) - 12.8, 3 * math.sin(phi) - 10.4
    return x + field.EGG_PICTURE_OFFSET[0], y + field.EGG_PICTURE_OFFSET[1]


def aim_of_pointer(px, py):
    """The aim a pointer at client pixel (px, py) gives, or None when the gun keeps its own."""
    x, y = field.pixel_to_world(px, py)
    if x + 16 <= 0:
        return None
    aim = math.atan((y + 12) / (x + 16) - math.pi / 4)
    return aim if -math.pi / 4 < aim < math.pi / 4 else None


def pointer_for_aim(aim):
    """A whole client pixel that gives (nearly) this aim, as far from the gun's corner as the
    field allows so that the pixel's rounding hardly turns the gun, and away from the track
    so that the drawn cursor covers no egg. Returns (px, py, the aim it gives)."""
    slope = math.tan(aim) + math.pi / 4
    if slope <= 0:
        raise ValueError("aim %.3f is below the lowest the pointer can give" % aim)
    reach = min(799 / field.PX_PER_UNIT, 599 / (field.PX_PER_UNIT * slope))
    px = round(reach * field.PX_PER_UNIT)
    py = round(600 - reach * slope * field.PX_PER_UNIT)
    return px, py, aim_of_pointer(px, py)


def flight_position(aim, seconds, speed=SPEED):
    """Centre of the fired egg's picture `seconds` after it left the gun."""
    x, y = loaded_centre(aim)
    theta = aim + math.pi / 4
    return x + speed * seconds * math.cos(theta), y + speed * seconds * math.sin(theta)


def lead(target_at, launch, speed=SPEED, aim=0.0):
    """Aim that meets a moving target: target_at(t) is its centre at clock time t; the egg
    leaves the gun at clock time `launch`. Returns (aim, time of the meeting) or None."""
    flight = 0.5
    for _ in range(30):
        tx, ty = target_at(launch + flight)
        for _ in range(3):  # the loaded egg's place turns with the aim
            gx, gy = loaded_centre(aim)
            aim = math.atan2(ty - gy, tx - gx) - math.pi / 4
        gx, gy = loaded_centre(aim)
        new_flight = math.hypot(tx - gx, ty - gy) / speed
        if abs(new_flight - flight) < 1e-4:
            break
        flight = new_flight
    if not LOWEST_AIM < aim < HIGHEST_AIM:
        return None
    return aim, launch + flight


def first_hit(aim, launch, positions_at, speed=SPEED, seconds=3.0, margin=0.0):
    """Simulates the flight frame by frame against the chain: positions_at(t) gives the chain's
    egg centres at clock time t, front first. Returns (index of the egg hit, time), or
    (None, None) for a miss. With a margin, an egg closer than 1 + margin also counts, so a
    shot that hits its target only by a hair is seen as a risk."""
    frames = int(seconds * FRAMES_PER_SECOND)
    for frame in range(1, frames + 1):
        t = frame / FRAMES_PER_SECOND
        mx, my = flight_position(aim, t, speed)
        if not (-17 < mx < 17 and -13 < my < 13):
            break
        for index, (ex, ey) in enumerate(positions_at(launch + t)):
            if math.hypot(mx - ex, my - ey) < HIT_DISTANCE + margin:
                return index, launch + t
    return None, None
