#!/usr/bin/env python3
"""An arrow held while F1 replaces the window: the player walks on while it
is held and stops when it is let go in the new window, although SDL, having
let go of every key as the old window went, reports no release of its own.
The world is a corridor of panels along the walk, so that any step shows."""

import math
import os
import time

from scenario import GAME_SIZE, Scenario

# The start point and facing; the corridor runs ahead of it, 5000 units.
START = (3.5, 6.3)
FACING = math.radians(25)


def corridor_world():
    ahead = (-math.sin(FACING), -math.cos(FACING))
    side = (math.cos(FACING), -math.sin(FACING))
    lines = []
    for k in range(1600):
        near, far = -5 + 3 * k, -3 + 3 * k
        for offset in (-2, 2):
            def corner(along, y):
                return "%.3f %.3f %.3f 0 0" % (START[0] + ahead[0] * along + side[0] * offset, y,
                                               START[1] + ahead[1] * along + side[1] * offset)
            a, b, c, d = corner(near, 0), corner(far, 0), corner(far, 3), corner(near, 3)
            lines += [a, b, c, a, c, d]
    return "NUMPOLLIES %d\n%s\n" % (len(lines) // 3, "\n".join(lines))


def walking(s, label, window):
    """Whether two pictures a moment apart differ: the player moves."""
    before = s.shot(label + "-a", window)
    time.sleep(0.3)
    return before.changed_fraction(s.shot(label + "-b", window)) > 0.01


def body(s):
    x = s.x_server()
    work = s.workdir()
    with open(os.path.join(work, "data", "world.txt"), "w") as f:
        f.write(corridor_world())
    window = s.start_windowed(cwd=work)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.settled_shot("at-rest", window)

    x.key_down("Up")
    try:
        full = s.toggle_window((x.width, x.height))
        s.check(walking(s, "held", full), "Up held through F1 keeps the player walking")
    finally:
        x.key_up("Up")
    # It comes to rest (settled_shot fails otherwise) and stays there.
    stopped = s.settled_shot("let-go", full)
    time.sleep(0.5)
    s.check_unchanged(stopped, s.shot("later", full), "Up let go in the new window ends the walk")

    # And F1 with no key held leaves it at rest.
    windowed = s.toggle_window(GAME_SIZE)
    rest = s.settled_shot("windowed", windowed)
    time.sleep(0.5)
    s.check_unchanged(rest, s.shot("windowed-later", windowed), "F1 alone walks nowhere")
    x.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("held-key").run(body)
