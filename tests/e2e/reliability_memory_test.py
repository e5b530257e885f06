#!/usr/bin/env python3
"""The real program under a tight limit on its address space, as
`ulimit -v 300000` sets one. The start-up question still comes (its helper
thread takes a small stack, and a helper that cannot start is done
without), not an error box, and SIGTERM there ends the program with
status 0. Answered, the program either walks, or says that the memory
allowed ran out (in its error box, or on standard error alone where the
driver aborted) and ends with status 1: the GL driver and fontconfig
fault rather than fail when their memory runs out, and such a fault must
not end the program as a crash."""

import shutil
import signal

from scenario import Scenario, needs, xdrive

LIMIT_KIB = 300000
START_CAPTION = "Quorvale - 25, -5.5"


def limited(s):
    return ["prlimit", "--as=%d" % (LIMIT_KIB * 1024), "--", s.args.program]


def question_and_signal(s):
    game = s.start(argv=limited(s))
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


def answered(s):
    game = s.start(argv=limited(s))
    game.answer(game.wait_question(), yes=False)

    def outcome():
        boxes = s.server.viewable(xdrive.is_error_box)
        if boxes:
            return "box", boxes[0]
        walking = s.server.viewable(lambda w: w.is_game and w.caption() == START_CAPTION)
        if walking:
            return "walks", walking[0]
        if not game.running():
            return "ended", None
        return None

    try:
        kind, window = xdrive.poll("the world drawn, an error box or the end", outcome, 60)
    except xdrive.DriveError as e:
        s.fail("answered under ulimit -v %d: %s\n%s" % (LIMIT_KIB, e, game.output()))
        return
    print("     (under ulimit -v %d the program %s)" % (
        LIMIT_KIB, {"box": "ran out of memory", "walks": "walks", "ended": "ended at once"}[kind]))
    said = game.output()
    names_memory = "Run-time error '7': Out of memory" in said and "ulimit -v" in said
    if kind == "ended":
        # Where the driver aborts (a corrupt heap left by its own failure)
        # nothing may run after it: the error is said and the program ends.
        status = game.proc.returncode
        s.check(status == 1 and names_memory,
                "ended by itself, the program names the memory allowed as spent and "
                "ends with status 1, not %s:\n%s" % (status, said))
        return
    if kind == "walks":
        s.check_world_and_title(s.settled_shot("walks-under-limit", window),
                                "the picture under the limit")
        s.server.press("Escape")
        s.check_exit(True, "Esc under the limit")
        return
    s.shot("out-of-memory-box", window)
    s.check(names_memory, "the error names the memory allowed as spent:\n" + said)
    game.answer(window, yes=True)
    status = s.check_exit(False, "OK on the out-of-memory box")
    s.check(status == 1, "the program ends with status 1, not %s" % status)


def body(s):
    needs(shutil.which("prlimit"), "prlimit (util-linux) is installed")
    s.x_server()
    question_and_signal(s)
    answered(s)


if __name__ == "__main__":
    Scenario("reliability-memory").run(body)
