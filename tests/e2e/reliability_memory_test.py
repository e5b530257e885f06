#!/usr/bin/env python3
"""The real program under a tight limit on its address space, as
`ulimit -v 300000` sets one: the start-up question still comes (its helper
thread takes a small stack, and a helper that cannot start is done
without), not an error box, and SIGTERM there ends the program with
status 0."""

import shutil
import signal

from scenario import Scenario, needs, xdrive

LIMIT_KIB = 300000


def body(s):
    needs(shutil.which("prlimit"), "prlimit (util-linux) is installed")
    s.x_server()
    game = s.start(argv=["prlimit", "--as=%d" % (LIMIT_KIB * 1024), "--", s.args.program])
    try:
        box = s.server.wait_window(
            "the start-up question or an error box",
            lambda w: w.name == xdrive.Game.QUESTION or xdrive.is_error_box(w), timeout=30)
    except xdrive.DriveError as e:
        s.fail("under ulimit -v %d: %s\n%s" % (LIMIT_KIB, e, game.output()))
        return
    s.shot("question-under-limit", box)
    if not s.check(box.name == xdrive.Game.QUESTION,
                   "under ulimit -v %d the start-up question comes, not an error box:\n%s"
                   % (LIMIT_KIB, game.output())):
        return
    game.proc.send_signal(signal.SIGTERM)
    try:
        status = game.wait_exit(timeout=10)
    except xdrive.DriveError:
        s.fail("SIGTERM at the question did not end the program")
        return
    s.check(status == 0, "SIGTERM at the question ends with status 0, not %s" % status)
    s.check("Run-time error" not in game.output(),
            "no run-time error is said:\n" + game.output())


if __name__ == "__main__":
    Scenario("reliability-memory").run(body)
