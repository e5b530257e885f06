#!/usr/bin/env python3
"""A model imported and played: quorvale-import turns a box room with a
pillar (an OBJ written here) into a world folder, and the program started
in that folder shows the model in its first view, where the same program
with an empty world shows only the white background and the title. The
installed tool, with its manual page, finds the installed pictures."""

import os
import subprocess
import sys

from scenario import GAME_SIZE, Scenario, xdrive

START_CAPTION = "Quorvale - 25, -5.5"

# 5 x 2.5 x 5 with a pillar of side 1 in the middle: floor, ceiling, walls.
BOX_ROOM_OBJ = """o room
v 0 0 0
v 5 0 0
v 5 0 5
v 0 0 5
v 0 2.5 0
v 5 2.5 0
v 5 2.5 5
v 0 2.5 5
v 2 0 2
v 3 0 2
v 3 0 3
v 2 0 3
v 2 2.5 2
v 3 2.5 2
v 3 2.5 3
v 2 2.5 3
f 1 2 3 4
f 5 8 7 6
f 1 5 6 2
f 2 6 7 3
f 3 7 8 4
f 4 8 5 1
o pillar
f 9 10 14 13
f 10 11 15 14
f 11 12 16 15
f 12 9 13 16
"""


def take_importer_option():
    """--importer PATH, which the shared scenario options do not know."""
    if "--importer" not in sys.argv:
        sys.exit("--importer is needed")
    at = sys.argv.index("--importer")
    path = os.path.abspath(sys.argv[at + 1])
    del sys.argv[at:at + 2]
    return path


def first_view(s, folder, label):
    """Starts the program in `folder`, answers No, and returns the settled
    first picture at the start caption; then ends it with Esc."""
    game = s.start(cwd=folder)
    box = game.wait_question()
    game.answer(box, yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.framed(window)
    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    picture = s.settled_shot(label, window)
    s.server.press("Escape")
    s.check_exit(True, "Esc in the %s" % label)
    s.game.close()
    s.game = None
    return picture


def body(s, importer):
    s.x_server()
    tmp = s.server.tmp
    model = os.path.join(tmp, "room.obj")
    with open(model, "w") as f:
        f.write(BOX_ROOM_OBJ)
    folder = os.path.join(tmp, "room-world")
    done = subprocess.run([importer, model, folder], capture_output=True, text=True, timeout=60)
    s.check(done.returncode == 0, "the import succeeds (status %d: %s)"
            % (done.returncode, done.stderr.strip()))
    s.check(done.stdout.count("\n") == 1 and "20 triangles" in done.stdout,
            "the import says what it did in one line: %r" % done.stdout)
    s.check(done.stderr == "", "the import writes nothing on standard error: %r" % done.stderr)
    for name in ("world.txt", "ODD.BMP", "LIGHTS.BMP"):
        s.check(os.path.isfile(os.path.join(folder, "data", name)), "the folder holds data/" + name)
    if s.failures:
        return

    imported = first_view(s, folder, "imported-first-view")

    # The same program and pictures with no triangles: background and title.
    empty = os.path.join(tmp, "empty-world")
    os.makedirs(os.path.join(empty, "data"))
    for name in ("ODD.BMP", "LIGHTS.BMP"):
        with open(os.path.join(folder, "data", name), "rb") as src, \
                open(os.path.join(empty, "data", name), "wb") as dst:
            dst.write(src.read())
    with open(os.path.join(empty, "data", "world.txt"), "w") as f:
        f.write("NUMPOLLIES 0\n")
    bare = first_view(s, empty, "empty-first-view")

    sky, bare_sky = imported.fraction(xdrive.is_sky), bare.fraction(xdrive.is_sky)
    world, bare_world = imported.fraction(xdrive.is_world), bare.fraction(xdrive.is_world)
    s.check(bare_sky > 0.8, "an empty world shows the white background (%.3f)" % bare_sky)
    s.check(sky < bare_sky - 0.1,
            "the imported model covers the background (white %.3f, empty world %.3f)"
            % (sky, bare_sky))
    s.check(world > bare_world + 0.05,
            "the imported model shows textured in the first view (%.3f, empty world %.3f)"
            % (world, bare_world))
    s.check_changed(bare, imported, "the model changes the first picture")

    installed(s, model)


def installed(s, model):
    prefix = os.path.join(s.server.tmp, "prefix")
    done = subprocess.run([s.args.cmake, "--install", s.args.build, "--prefix", prefix],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if not s.check(done.returncode == 0, "cmake --install works:\n" + done.stdout):
        return
    tool = os.path.join(prefix, "bin", "quorvale-import")
    s.check(os.access(tool, os.X_OK), "the install holds bin/quorvale-import")
    s.check(os.path.isfile(os.path.join(prefix, "share", "man", "man1", "quorvale-import.1")),
            "the install holds the manual page quorvale-import(1)")
    version = subprocess.run([tool, "--version"], capture_output=True, text=True, timeout=30)
    s.check(version.returncode == 0 and version.stdout.startswith("quorvale-import "),
            "the installed tool tells its version: %r" % version.stdout)
    folder = os.path.join(s.server.tmp, "installed-world")
    done = subprocess.run([tool, model, folder], capture_output=True, text=True, timeout=60)
    s.check(done.returncode == 0, "the installed tool imports (status %d: %s)"
            % (done.returncode, done.stderr.strip()))
    for name in ("ODD.BMP", "LIGHTS.BMP"):
        with open(os.path.join(s.args.data, name), "rb") as f:
            shipped = f.read()
        copy = os.path.join(folder, "data", name)
        s.check(os.path.isfile(copy) and open(copy, "rb").read() == shipped,
                "the installed tool copies the installed " + name)


if __name__ == "__main__":
    importer = take_importer_option()
    Scenario("import").run(lambda s: body(s, importer))
