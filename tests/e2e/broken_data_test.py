#!/usr/bin/env python3
"""Broken data as a user meets it: a world file cut short shows an error box
before the start-up question, a texture that is no picture shows one once
the window opens, and so does a world's looks file (data/materials.txt)
whose run reaches past the world's triangles, before the question; either
way OK ends the program with a non-zero status and no window is left."""

import os

from scenario import Scenario, xdrive


def dismiss_error_box(s, what, label, before=None):
    """Waits for the error box and presses OK; `before`, what must have been
    read before the question, is checked while the box is up."""
    try:
        box = s.server.wait_window("an error box " + what, xdrive.is_error_box, timeout=30)
    except xdrive.DriveError as e:
        s.fail(str(e))
        return False
    s.check(box.width < s.server.width and box.height < s.server.height,
            "the error box is a small window of its own: %r" % box)
    if before:
        s.check(not s.server.viewable(lambda w: w.name == xdrive.Game.QUESTION),
                "%s read before the question is asked" % before)
    s.shot(label, box)
    s.game.answer(box, yes=True)  # Return presses its only button, OK
    return True


def cut_world(work):
    path = os.path.join(work, "data", "world.txt")
    with open(path, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    header = next(i for i, line in enumerate(lines) if line.startswith(b"NUMPOLLIES"))
    # The header still promises every triangle; the file ends after one corner.
    with open(path, "wb") as f:
        f.writelines(lines[:header + 1])
        f.write(b"0 0 0 0 0\r\n")


def spoil_texture(work):
    with open(os.path.join(work, "data", "ODD.BMP"), "wb") as f:
        f.write(b"this is not a picture\r\n")


def spoil_looks(work):
    # The shipped world has fewer triangles than this run claims.
    with open(os.path.join(work, "data", "materials.txt"), "w") as f:
        f.write("MATERIALS 1\nPICTURES 0\nRUNS 1\nCOLOUR 255 0 0 1 32767\n")


def body(s):
    s.x_server()

    # Broken before the question: the box comes instead of it.
    for spoil, what, label, read in (
            (cut_world, "a world file cut short", "world-error", "the world is"),
            (spoil_looks, "a looks file past the world's triangles", "looks-error",
             "the looks are, with the world,")):
        work = s.workdir()
        spoil(work)
        s.start(cwd=work)
        dismiss_error_box(s, "for " + what, label, before=read)
        s.check_exit(False, what)
        s.game.close()

    work = s.workdir()
    spoil_texture(work)
    game = s.start(cwd=work)
    game.answer(game.wait_question(), yes=False)
    dismiss_error_box(s, "for a texture that is no picture", "texture-error")
    s.check_exit(False, "a texture that is no picture")


if __name__ == "__main__":
    Scenario("broken-data").run(body)
