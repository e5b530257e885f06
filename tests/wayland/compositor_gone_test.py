#!/usr/bin/env python3
"""A compositor that goes away under the program, while the start-up
question is up and just after F1: the program ends by itself with status 1
and says why on standard error, instead of spinning on a dead connection.
And the question's zenity goes with the program even when the program is
killed outright (SIGKILL), which nothing in the program can catch."""

import os
import signal
import time

from wayland_scenario import Scenario, xdrive

PROMPTLY = 10.0  # seconds: a generous margin, nowhere near the machine's speed


def compositor_goes(s, what):
    """Kills the compositor; the program must end of itself with status 1 and
    a message naming the compositor."""
    game = s.game
    xdrive.stop(s.compositor.sway)
    try:
        status = game.wait_exit(timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("%s: the program still runs %g s after the compositor went" % (what, PROMPTLY))
        status = None
    out = game.output()
    s.check(status == 1, "%s: the program ends with status 1, not %s" % (what, status))
    s.check("Wayland compositor" in out and "went away" in out,
            "%s: standard error says the compositor went away: %r" % (what, out[-600:]))
    # The compositor is gone on purpose: end it all here, without the
    # scenario's check that it outlives the program.
    game.close()
    s.game = None
    s.compositor.close()
    s.compositor = None


def during_question(s):
    game = s.start()
    game.wait_question()
    compositor_goes(s, "during the question")


def during_f1(s):
    window = s.start_windowed()
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.compositor.key_down("F1")
    time.sleep(0.05)
    compositor_goes(s, "just after F1")


def box_child_on_sigkill(s):
    game = s.start()
    game.wait_question()
    boxes = xdrive.poll("the question's own process", lambda: xdrive.child_pids(game.proc.pid),
                        timeout=PROMPTLY)
    os.kill(game.proc.pid, signal.SIGKILL)
    game.wait_exit(timeout=PROMPTLY)
    try:
        xdrive.poll("the box's process to go with the program",
                    lambda: all(xdrive.gone(pid) for pid in boxes), timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("the question's process outlives a killed program: %r" % boxes)
    try:
        s.compositor.wait_gone("the question to leave the compositor", lambda w: True,
                               timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("windows left behind: %r" % s.compositor.windows())


def body(s):
    s.wayland()
    during_question(s)
    s.wayland()
    during_f1(s)
    s.wayland()
    box_child_on_sigkill(s)


if __name__ == "__main__":
    Scenario("compositor_gone").run(body)
