#!/usr/bin/env python3
"""A world file cut short, as a user meets it on Windows: the error box
comes before the start-up question, its text the one Linux shows (said on
standard error as there), and OK ends the program with status 1, no
window left."""

import os
import sys

from wine_scenario import HERE, WineScenario, is_wine_error_box, xdrive

sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from broken_data_test import cut_world  # noqa: E402


def box_line(output):
    """The line the program says on standard error for its error box."""
    lines = [line.rstrip("\r") for line in output.splitlines() if line.startswith("Quorvale: ")]
    return lines[-1] if lines else None


def body(s):
    s.x_server()
    work = s.workdir()
    cut_world(work)

    linux = s.start_linux(cwd=work)
    box = s.server.wait_window("Linux's error box", xdrive.is_error_box, timeout=30)
    linux.answer(box, yes=True)
    s.check(linux.wait_exit(20) == 1, "Linux ends with status 1")
    wanted = box_line(linux.output())
    s.check(wanted is not None and "world.txt" in wanted,
            "Linux names the world file in its error: %r" % linux.output())

    game = s.start(cwd=work)
    try:
        box = s.server.wait_window("the error box", is_wine_error_box, timeout=30)
    except xdrive.DriveError as e:
        s.fail("%s\n%s" % (e, game.output()))
        return
    s.check(box.width < s.server.width and box.height < s.server.height,
            "the error box is a small window of its own: %r" % box)
    s.check(not s.server.viewable(lambda w: w.name == xdrive.Game.QUESTION),
            "the world is read before the question is asked")
    s.shot("error-box", box)
    s.check(box_line(game.output()) == wanted,
            "the error reads as on Linux: %r, not %r" % (box_line(game.output()), wanted))
    game.answer(box, yes=True)  # Return presses its only button, OK
    status = s.check_exit(False, "a world file cut short")
    s.check(status == 1, "the program ends with status 1, not %r" % status)


if __name__ == "__main__":
    WineScenario("broken_world").run(body)
