"""Camera poses of the rig that are aimed at the character.

The lobby: where the camera stands before the run. The character waits turned towards
the run camera (its lobby pose), so a camera a little in front of it and
looking up the track shows it from three-quarters in front with the track
ahead running straight up the screen, and the character left of the menu
column. The run camera behind the character stays as it is; the rig blends
between the two when the run starts.

The finish: after the final attack the camera swings to the character's
front right and holds it in view while the result is shown (the rig follows
the character's z), below the result's panels. Called from make_stage.py."""
import math


def look_at(position, target):
    """Euler angles (pitch down, yaw about up, roll) of a camera at position looking at target."""
    dx, dy, dz = (t - p for p, t in zip(position, target))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (round(pitch, 1), round(yaw, 1), 0)


POSITION = (0.3, 4.8, -8.5)
# A point on the track ahead, right of the character, so the character stands
# left of centre and the track runs up the middle of the screen.
TARGET = (0.9, -0.4, 2.0)
LOBBY = (POSITION, look_at(POSITION, TARGET))

FINISH_POSITION = (10, 5.5, 5)
# Aimed above the character's head, so the character stands in the lower part
# of the screen, below the result's bonus panel, with room for a larger body.
FINISH = (FINISH_POSITION, look_at(FINISH_POSITION, (0, 4.2, 0)))
