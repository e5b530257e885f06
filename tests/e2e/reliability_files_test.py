#!/usr/bin/env python3
"""Data files the real program must survive, on a 1280 x 1024 screen: a
named pipe where the world or a picture should be (at start, and put there
before F1), tokens and numbers far too long for a box, and a 1 GiB sparse
world. Each ends in one error box that fits the screen and whose button
can be pressed, with the same text on the terminal, or (the sparse world)
in the start-up question, without the memory the file's size would take.
The fixtures are made in each run's own working folder."""

import os
import re
import time

from scenario import Scenario, xdrive

SCREEN = (1280, 1024)
MIB = 1 << 20


def data(work, name):
    return os.path.join(work, "data", name)


def fifo(name):
    def spoil(work):
        os.remove(data(work, name))
        os.mkfifo(data(work, name))
    return spoil


def world(text):
    def spoil(work):
        with open(data(work, "world.txt"), "wb") as f:
            f.write(text)
    return spoil


VERTEX = b"0 0 0 0 0\r\n"

# (what, spoil, whether the box comes after the start-up question, what the
# terminal line must say)
CASES = [
    ("a named pipe for the world", fifo("world.txt"), False,
     "data/world.txt: not a regular file (a named pipe)"),
    ("a named pipe for the first picture", fifo("ODD.BMP"), True,
     "data/ODD.BMP: not a regular file (a named pipe)"),
    ("a header token of 5,000 characters", world(b"NUMPOLLIES " + b"x" * 5000 + b"\r\n"), False,
     "(5,000 characters) is not a number"),
    ("a vertex number of 300 digits",
     world(b"NUMPOLLIES 1\r\n" + VERTEX + b"0 " + b"7" * 300 + b" 0 0 0\r\n" + VERTEX), False,
     "(300 characters) is too large"),
    ("a vertex number of a million digits",
     world(b"NUMPOLLIES 1\r\n" + b"8" * 1000000 + b" 0 0 0 0\r\n" + VERTEX * 2), False,
     "(1,000,000 characters) is too large"),
]


def fits_screen(s, box, what):
    """The box lies wholly on the screen, frame and all."""
    w = box.refresh() or box
    left, right, top, bottom = w.frame_extents()
    s.check(w.x - left >= 0 and w.y - top >= 0 and
            w.x + w.width + right <= SCREEN[0] and w.y + w.height + bottom <= SCREEN[1],
            "%s: the box %dx%d+%d+%d fits the %dx%d screen" % (
                what, w.width, w.height, w.x, w.y, SCREEN[0], SCREEN[1]))


def press_ok_with_the_pointer(s, box):
    """Clicks the box's only button, centred near its bottom edge."""
    w = box.refresh() or box
    s.server.pointer_to(w.x + w.width / 2, w.y + w.height - 28)
    s.server.run(["xdotool", "click", "1"])


def root_size(s):
    out = s.server.run(["xwininfo", "-root"])
    width = re.search(r"Width: (\d+)", out)
    height = re.search(r"Height: (\d+)", out)
    return (int(width.group(1)), int(height.group(1))) if width and height else None


def peak_memory(game):
    """The program's peak resident memory so far, in bytes."""
    with open("/proc/%d/status" % game.proc.pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return None


def bad_files(s):
    for n, (what, spoil, after_question, says) in enumerate(CASES):
        work = s.workdir()
        spoil(work)
        box = s.start_to_error_box(work, what, after_question)
        if box is None:
            continue
        game = s.game
        s.shot("file-case-%d" % n, box)
        fits_screen(s, box, what)
        line = [ln for ln in game.output().splitlines() if ln.startswith("Quorvale: ")]
        s.check(len(line) == 1 and says in line[0] and len(line[0]) < 400,
                "%s: one short line on the terminal saying %r, not %r" % (what, says, line))
        press_ok_with_the_pointer(s, box)
        try:
            s.server.wait_gone("the box to close at a click on OK",
                               lambda w: w.id == box.id and w.name == box.name,
                               timeout=10)
        except xdrive.DriveError:
            s.fail("%s: a click on the box's button closed it" % what)
            game.answer(box, yes=True)
        s.check_exit(False, what)
        game.close()
        s.game = None


def pipe_before_f1(s):
    what = "a named pipe put in place of the first picture before F1"
    work = s.workdir()
    game = s.start(cwd=work)
    game.answer(game.wait_question(), yes=False)
    game.wait_main_window()
    fifo("ODD.BMP")(work)
    s.server.press("F1")
    box = s.server.wait_window("an error box for " + what, xdrive.is_error_box, timeout=30)
    s.shot("pipe-before-f1", box)
    s.shot("pipe-before-f1-screen", "root")
    s.check("data/ODD.BMP: not a regular file (a named pipe)" in game.output(),
            "%s: the terminal names the file and what it is" % what)
    fits_screen(s, box, what)
    game.answer(box, yes=True)
    s.check_exit(False, what)
    s.check(root_size(s) == SCREEN, "%s: the screen keeps its mode" % what)
    game.close()
    s.game = None


def sparse_world(s):
    # The same start with the shipped world, for the memory a start takes.
    game = s.start()
    game.wait_question()
    baseline = peak_memory(game)
    game.close()
    s.game = None

    what = "a 1 GiB sparse world (the largest read) of one line of NUL bytes"
    work = s.workdir()
    with open(data(work, "world.txt"), "wb") as f:
        f.truncate(1 << 30)
    started = time.monotonic()
    game = s.start(cwd=work)
    box = game.wait_question(timeout=60)
    waited = time.monotonic() - started
    peak = peak_memory(game)
    # A load of the whole file would take seconds
    # and gigabytes, so neither check is near the machine's speed.
    s.check(waited < 30, "%s: the question comes within seconds, not %.1f s" % (what, waited))
    s.check(peak is not None and baseline is not None and peak - baseline < 64 * MIB,
            "%s: the peak memory grows by under 64 MiB, not %s" % (
                what, None if peak is None or baseline is None else (peak - baseline) // MIB))
    game.answer(box, yes=False)
    window = game.wait_main_window()
    s.shot("sparse-world", window)
    s.server.press("Escape")
    s.check_exit(True, what)
    game.close()
    s.game = None


def body(s):
    s.server = xdrive.XServer(width=SCREEN[0], height=SCREEN[1],
                              window_manager=s.args.wm == "openbox")
    s.server.pointer_to(SCREEN[0] - 1, SCREEN[1] - 1)
    bad_files(s)
    pipe_before_f1(s)
    sparse_world(s)


if __name__ == "__main__":
    Scenario("reliability-files").run(body)
