#!/usr/bin/env python3
"""Bad data files met by the real program: for each kind, one error box of
its own (the world's before the start-up question, a picture's once the
window opens), then OK ends the program with a non-zero status of its own,
never a signal or a hang, and no window is left. The text of every box is
checked in the unit and GL tiers; here it is the program as a user has it."""

import os
import shutil

from scenario import Scenario, xdrive


def write(work, name, data):
    path = os.path.join(work, "data", name)
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)
    if data is not None:
        with open(path, "wb") as f:
            f.write(data)


def world_missing(work):
    write(work, "world.txt", None)


def world_absurd_count(work):
    write(work, "world.txt", b"// far too many\r\nNUMPOLLIES 99999999\r\n")


def world_garbage_vertex(work):
    noise = bytes((i * 73 + 41) % 256 for i in range(400))
    noise = noise.replace(b" ", b"\0").replace(b"\r", b"\0").replace(b"\n", b"\0")
    write(work, "world.txt", b"NUMPOLLIES 1\r\n" + noise)


def world_too_large(work):
    # A terabyte of one comment line (a hole in a sparse file): reading
    # stops at the most read, where reading it through would take many
    # minutes.
    path = os.path.join(work, "data", "world.txt")
    with open(path, "wb") as f:
        f.write(b"/")
        f.truncate(1 << 40)


def picture_empty(name):
    def spoil(work):
        write(work, name, b"")
    return spoil


def picture_cut(name):
    def spoil(work):
        with open(os.path.join(work, "data", name), "rb") as f:
            good = f.read()
        write(work, name, good[:len(good) // 3])
    return spoil


def picture_absurd(name):
    def spoil(work):
        with open(os.path.join(work, "data", name), "rb") as f:
            b = bytearray(f.read())
        b[18:26] = (1000000).to_bytes(4, "little") * 2
        write(work, name, bytes(b))
    return spoil


def picture_folder(name):
    def spoil(work):
        write(work, name, None)
        os.mkdir(os.path.join(work, "data", name))
    return spoil


# (what, spoil, whether the box comes after the start-up question)
CASES = [
    ("a missing world file", world_missing, False),
    ("a world of 99999999 triangles", world_absurd_count, False),
    ("binary garbage for a vertex line", world_garbage_vertex, False),
    ("a world file of a terabyte", world_too_large, False),
    ("an empty first picture", picture_empty("ODD.BMP"), True),
    ("the first picture cut to a third", picture_cut("ODD.BMP"), True),
    ("a first picture of 1000000 x 1000000 pixels", picture_absurd("ODD.BMP"), True),
    ("a folder where the second picture should be", picture_folder("LIGHTS.BMP"), True),
    ("the second picture cut to a third", picture_cut("LIGHTS.BMP"), True),
]

# What the terminal line of the box says, where it is worth a look here.
SAID = {
    "a world file of a terabyte":
        "reading stopped after 1,073,741,824 bytes, the most read of a world file, "
        "and the file goes on",
    "an empty first picture":
        "Invalid picture data/ODD.BMP: the file is empty, so it holds no picture",
}


def body(s):
    s.x_server()
    for n, (what, spoil, after_question) in enumerate(CASES):
        work = s.workdir()
        spoil(work)
        box = s.start_to_error_box(work, what, after_question)
        if box is None:
            continue
        game = s.game
        question = lambda w: w.name == xdrive.Game.QUESTION  # noqa: E731
        s.check(not s.server.viewable(question),
                "%s: no start-up question stands beside the box" % what)
        if not after_question:
            s.check(not s.server.viewable(lambda w: w.is_game),
                    "%s: the world is read before any window opens" % what)
        boxes = s.server.viewable(xdrive.is_error_box)
        s.check(len(boxes) == 1, "%s: one error box, not %d" % (what, len(boxes)))
        s.shot("case-%d" % n, box)
        game.answer(box, yes=True)  # Return presses its only button, OK
        s.check_exit(False, what)
        if what in SAID:
            s.check(SAID[what] in game.output(),
                    "%s: the terminal says %r; it said: %s" % (what, SAID[what], game.output()))
        game.close()
        s.game = None


if __name__ == "__main__":
    Scenario("bad-input").run(body)
