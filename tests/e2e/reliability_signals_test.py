#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP end the real program promptly whatever it is
doing: while the start-up question or an error box is up (SDL's box runs
a loop of its own), in the frame loop windowed and fullscreen, and while
the world file is still being read. Each time the status is that of a run
a signal ended (0, as when the window is closed) or, during an error box,
the error's (1); the screen keeps its mode, no window is left and no box
comes after the signal. A box whose own process no longer responds is no
exception."""

import os
import re
import signal
import time

from scenario import Scenario, xdrive

ENDED_BY_SIGNAL = 0
FAILED = 1  # the status of a run that met an error
PROMPTLY = 10.0  # seconds: a generous margin, nowhere near the machine's speed


def root_size(s):
    out = s.server.run(["xwininfo", "-root"])
    width = re.search(r"Width: (\d+)", out)
    height = re.search(r"Height: (\d+)", out)
    return (int(width.group(1)), int(height.group(1))) if width and height else None


def ends_by(s, game, sig, what, stopped=False, wanted=ENDED_BY_SIGNAL):
    screen = root_size(s)
    game.proc.send_signal(sig)
    if stopped:
        game.proc.send_signal(signal.SIGCONT)
    try:
        status = game.wait_exit(timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("%s: %s did not end the program" % (what, signal.Signals(sig).name))
        return
    name = signal.Signals(sig).name
    s.check(status == wanted,
            "%s: %s ends the program with status %d, not %s" % (what, name, wanted, status))
    s.check(not s.server.viewable(lambda w: w.is_game or xdrive.is_error_box(w) or
                                  w.name == xdrive.Game.QUESTION),
            "%s: %s leaves no window or box behind" % (what, name))
    s.check(root_size(s) == screen, "%s: the screen keeps its mode" % what)


def during_question(s, sig):
    game = s.start()
    game.wait_question()
    ends_by(s, game, sig, "the start-up question")
    game.close()


def during_error_box(s, sig):
    """The error has happened: the signal keeps its status."""
    work = s.workdir()
    os.remove(os.path.join(work, "data", "world.txt"))
    game = s.start(cwd=work)
    s.server.wait_window("the error box", xdrive.is_error_box, timeout=30)
    ends_by(s, game, sig, "an error box", wanted=FAILED)
    game.close()


def during_error_box_over_window(s, sig):
    """An error box once the window and its GL context are up (the second
    picture is no picture), with the driver's threads running beside it."""
    work = s.workdir()
    with open(os.path.join(work, "data", "LIGHTS.BMP"), "wb") as f:
        f.write(b"BM not a picture")
    game = s.start(cwd=work)
    game.answer(game.wait_question(), yes=False)
    s.server.wait_window("the error box over the window", xdrive.is_error_box, timeout=30)
    ends_by(s, game, sig, "an error box over the window", wanted=FAILED)
    game.close()


def during_unresponsive_box(s, sig):
    """SDL draws its box from a child process and waits for it: a child
    that no longer responds (stopped here) cannot be asked to close, and
    the signal must end the program all the same."""
    game = s.start()
    game.wait_question()
    children = xdrive.child_pids(game.proc.pid)
    s.check(len(children) == 1, "the question is drawn by a child process, not %r" % children)
    for child in children:
        os.kill(child, signal.SIGSTOP)
    ends_by(s, game, sig, "a question whose box no longer responds")
    for child in children:
        s.check(not os.path.exists("/proc/%d" % child) or
                open("/proc/%d/stat" % child).read().split()[2] == "Z",
                "the box's child process is gone with the program")
    game.close()


def in_frame_loop(s, sig, fullscreen):
    game = s.start()
    game.answer(game.wait_question(), yes=fullscreen)
    window = game.wait_main_window()
    # A few passes of the loop, seen as a caption the pointer changed.
    s.rest_pointer(window)
    ends_by(s, game, sig, "the %s frame loop" % ("fullscreen" if fullscreen else "windowed"))
    game.close()


WORLD_BYTES = 1 << 30  # the largest world file the program reads


def while_reading(s, sig):
    """A world of one comment line as long as a world file may be (a hole
    in a sparse file): its reading lasts long enough to be caught at it, and
    the program is held there (SIGSTOP) while the signal is sent."""
    work = s.workdir()
    with open(os.path.join(work, "data", "world.txt"), "wb") as f:
        f.write(b"/")
        f.truncate(WORLD_BYTES)
    game = s.start(cwd=work)

    def read_so_far():
        try:
            with open("/proc/%d/io" % game.proc.pid) as io:
                return int(re.search(r"rchar: (\d+)", io.read()).group(1))
        except (OSError, AttributeError):
            return 0
    xdrive.poll("the program to be reading the world", lambda: read_so_far() > (64 << 20),
                timeout=30, interval=0.005)
    game.proc.send_signal(signal.SIGSTOP)
    s.check(read_so_far() < WORLD_BYTES and
            not s.server.viewable(lambda w: w.name == xdrive.Game.QUESTION or xdrive.is_error_box(w)),
            "the world is still being read when the signal comes")
    ends_by(s, game, sig, "reading the world", stopped=True)
    game.close()


def body(s):
    s.x_server()
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        during_question(s, sig)
        during_error_box(s, sig)
        while_reading(s, sig)
    during_error_box_over_window(s, signal.SIGTERM)
    during_unresponsive_box(s, signal.SIGINT)
    in_frame_loop(s, signal.SIGHUP, fullscreen=False)
    in_frame_loop(s, signal.SIGTERM, fullscreen=True)
    in_frame_loop(s, signal.SIGINT, fullscreen=False)
    s.game = None


if __name__ == "__main__":
    Scenario("reliability-signals").run(body)
