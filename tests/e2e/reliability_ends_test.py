#!/usr/bin/env python3
"""End requests and dead displays where the program has little to work
with. With only 8 or 10 file descriptors allowed, SDL draws the start-up
question in the program's own process (it has no pipe left for a box
process of its own), and no helper beside it can start: SIGTERM, SIGINT
and SIGHUP still end the program there, with the status of a run a signal
ended, leaving no box behind. The question's own process goes with the
program even when the program is killed outright (SIGKILL). And with both
DISPLAY and WAYLAND_DISPLAY naming displays that are not there, the
message names both."""

import os
import signal
import tempfile

from no_display_test import run_without_display, unused_display
from reliability_signals_test import PROMPTLY, ends_by
from scenario import Scenario, xdrive

DESCRIPTOR_LIMITS = (8, 10)


def few_descriptors(s, limit, sig):
    argv = ["sh", "-c", 'ulimit -n %d && exec "$0"' % limit, s.args.program]
    game = s.start(argv=argv)
    game.wait_question()
    with open("/proc/%d/limits" % game.proc.pid) as f:
        allowed = [line.split()[3] for line in f if line.startswith("Max open files")]
    s.check(allowed == [str(limit)], "the program runs with %d descriptors (%r)" % (limit, allowed))
    ends_by(s, game, sig, "the question with %d descriptors" % limit)
    if s.failures:
        print("--- program output ---\n" + game.output(), flush=True)
    game.close()
    s.game = None


def box_child_on_sigkill(s):
    """SIGKILL cannot be caught: the question's own process goes with the
    program all the same, and no box is left on the screen."""
    game = s.start()
    game.wait_question()
    children = xdrive.poll("the question's own process", lambda: xdrive.child_pids(game.proc.pid),
                           timeout=PROMPTLY)
    os.kill(game.proc.pid, signal.SIGKILL)
    game.wait_exit(timeout=PROMPTLY)
    try:
        xdrive.poll("the box's process to go with the program",
                    lambda: all(xdrive.gone(pid) for pid in children), timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("the question's process outlives a killed program: %r" % children)
    try:
        s.server.wait_gone("the question to close",
                           lambda w: w.name == xdrive.Game.QUESTION, timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("the question stays on the screen after the program was killed")
    game.close()
    s.game = None


def both_displays_dead(s):
    runtime = tempfile.mkdtemp(prefix="quorvale-runtime-")
    x = unused_display()
    try:
        run_without_display(s, "DISPLAY and WAYLAND_DISPLAY naming nothing",
                            {"DISPLAY": x, "WAYLAND_DISPLAY": "quorvale-no-compositor",
                             "XDG_RUNTIME_DIR": runtime},
                            "neither the X server %s nor the Wayland compositor "
                            "quorvale-no-compositor" % x)
    finally:
        os.rmdir(runtime)


def body(s):
    s.x_server()
    for limit in DESCRIPTOR_LIMITS:
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            few_descriptors(s, limit, sig)
    box_child_on_sigkill(s)
    both_displays_dead(s)


if __name__ == "__main__":
    Scenario("reliability-ends").run(body)
