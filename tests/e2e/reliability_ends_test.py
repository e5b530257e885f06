#!/usr/bin/env python3
"""End requests and dead displays where the program has little to work
with. With only 8 or 10 file descriptors allowed, SDL draws the start-up
question in the program's own process (it has no pipe left for a box
process of its own), and no helper beside it can start: SIGTERM, SIGINT
and SIGHUP still end the program there, with the status of a run a signal
ended, leaving no box behind. And with both DISPLAY and WAYLAND_DISPLAY
naming displays that are not there, the message names both."""

import os
import signal
import tempfile

from no_display_test import run_without_display, unused_display
from reliability_signals_test import ends_by
from scenario import Scenario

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
    both_displays_dead(s)


if __name__ == "__main__":
    Scenario("reliability-ends").run(body)
