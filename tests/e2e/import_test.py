#!/usr/bin/env python3
"""A model imported and played: quorvale-import turns a box room with a
pillar (an OBJ written here) into a world folder, and the program started
in that folder shows the model in its first view, where the same program
with an empty world shows only the white background and the title. The
installed tool, with its manual page, finds the installed pictures."""

import os
import shutil
import subprocess
import sys

from scenario import GAME_SIZE, Scenario, on_ci, xdrive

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


def box_facets(sx, sy, sz):
    """The 12 triangles of a closed box from the origin, as corner triples."""
    c = [(x, y, z) for z in (0, sz) for y in (0, sy) for x in (0, sx)]
    faces = [(0, 2, 3), (0, 3, 1), (4, 5, 7), (4, 7, 6), (0, 1, 5), (0, 5, 4),
             (2, 6, 7), (2, 7, 3), (0, 4, 6), (0, 6, 2), (1, 3, 7), (1, 7, 5)]
    return [tuple(c[i] for i in f) for f in faces]


def tower_stl():
    """A tower 20 x 30 mm across and 90 high, z up as CAD writes STL."""
    lines = ["solid tower"]
    for tri in box_facets(20, 30, 90):
        lines += ["facet normal 0 0 0", "outer loop"]
        lines += ["vertex %g %g %g" % p for p in tri]
        lines += ["endloop", "endfacet"]
    return "\n".join(lines + ["endsolid tower", ""])


def house_obj():
    """A house: walls 6 x 3 x 4, a gable roof to 5 high, and a chimney."""
    v = [(0, 0, 0), (6, 0, 0), (6, 0, 4), (0, 0, 4), (0, 3, 0), (6, 3, 0), (6, 3, 4), (0, 3, 4),
         (0, 5, 2), (6, 5, 2), (4, 3, 0.5), (4.8, 3, 0.5), (4.8, 3, 1.3), (4, 3, 1.3),
         (4, 5.2, 0.5), (4.8, 5.2, 0.5), (4.8, 5.2, 1.3), (4, 5.2, 1.3)]
    f = ["1 2 6 5", "2 3 7 6", "3 4 8 7", "4 1 5 8", "5 6 10 9", "7 8 9 10", "6 7 10",
         "8 5 9", "4 3 2 1", "11 12 16 15", "12 13 17 16", "13 14 18 17", "14 11 15 18",
         "15 16 17 18"]
    return "".join("v %g %g %g\n" % p for p in v) + "".join("f %s\n" % x for x in f)


def title_box(bare):
    """The bounding box (x0, y0, x1, y1) of what is not white in the
    first view of an empty world: the title's letters."""
    xs, ys = [], []
    for i, p in enumerate(bare.pixels()):
        if not xdrive.is_sky(*p):
            xs.append(i % bare.width)
            ys.append(i // bare.width)
    return min(xs), min(ys), max(xs), max(ys)


def silhouette(picture, bare):
    """The pixels (x, y) where the picture differs from the empty world's."""
    a, b = picture.data, bare.data
    out = []
    for i in range(0, len(a), 3):
        if abs(a[i] - b[i]) > 40 or abs(a[i + 1] - b[i + 1]) > 40 or abs(a[i + 2] - b[i + 2]) > 40:
            out.append(((i // 3) % picture.width, (i // 3) // picture.width))
    return out


def check_clear_of_title(s, label, picture, bare):
    """The first-view rule, on the pictures drawn: the model whole inside
    the window and at most a tenth of its visible silhouette inside the
    title's bounding box."""
    seen = silhouette(picture, bare)
    w, h = picture.width, picture.height
    s.check(len(seen) > 0.01 * w * h, "%s shows in the first view (%d pixels)" % (label, len(seen)))
    if not seen:
        return
    edge = [p for p in seen if p[0] in (0, w - 1) or p[1] in (0, h - 1)]
    s.check(not edge, "%s lies whole inside the window (%d pixels on its edges)" % (label, len(edge)))
    x0, y0, x1, y1 = title_box(bare)
    inside = sum(1 for x, y in seen if x0 <= x <= x1 and y0 <= y <= y1)
    s.check(inside <= 0.1 * len(seen),
            "at most a tenth of %s lies in the title's box %s (%d of %d pixels)"
            % (label, (x0, y0, x1, y1), inside, len(seen)))


def take_importer_option():
    """--importer PATH, which the shared scenario options do not know."""
    if "--importer" not in sys.argv:
        sys.exit("--importer is needed")
    at = sys.argv.index("--importer")
    path = os.path.abspath(sys.argv[at + 1])
    del sys.argv[at:at + 2]
    return path


def first_view(s, folder, label, argv=None):
    """Starts the program in `folder` (or with `argv`), answers No, and
    returns the settled first picture at the start caption; then ends it
    with Esc."""
    game = s.start(cwd=folder, argv=argv)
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
    s.check(done.stderr == "quorvale-import: %s: taken as y up, as OBJ files mostly are; "
            "--up z for a model made z up\n" % model,
            "standard error says only which way up the model was taken: %r" % done.stderr)
    for name in ("world.txt", "ODD.BMP", "LIGHTS.BMP"):
        s.check(os.path.isfile(os.path.join(folder, "data", name)), "the folder holds data/" + name)
    if s.failures:
        return

    # Started with its standard streams closed, as some launchers start
    # programs, it writes the same world: nothing it prints lands in a file.
    closed = os.path.join(tmp, "room-world-closed")
    done = subprocess.run([importer, model, closed], stdin=subprocess.DEVNULL,
                          preexec_fn=lambda: [os.close(fd) for fd in (0, 1, 2)], timeout=60)
    s.check(done.returncode == 0, "with fds 0-2 closed the import succeeds (%d)" % done.returncode)
    for name in ("world.txt", "ODD.BMP", "LIGHTS.BMP"):
        with open(os.path.join(folder, "data", name), "rb") as a:
            same = os.path.isfile(os.path.join(closed, "data", name)) and \
                open(os.path.join(closed, "data", name), "rb").read() == a.read()
        s.check(same, "with fds 0-2 closed data/%s is the same as with them open" % name)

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

    # Models of other shapes, units and axes, each alone (no floor) against
    # the empty world: whole in the window, clear of the title.
    models = [("room", "room.obj", BOX_ROOM_OBJ), ("z-up tower", "tower.stl", tower_stl()),
              ("house", "house.obj", house_obj())]
    for label, name, text in models:
        path = os.path.join(tmp, name)
        with open(path, "w") as f:
            f.write(text)
        alone = os.path.join(tmp, name + "-alone")
        done = subprocess.run([importer, "--no-floor", path, alone], capture_output=True,
                              text=True, timeout=60)
        if not s.check(done.returncode == 0, "the %s imports: %s" % (label, done.stderr.strip())):
            continue
        picture = first_view(s, alone, "clear-" + name)
        check_clear_of_title(s, "the " + label, picture, bare)

    large_model_moves_the_start(s, importer, empty, bare)

    # With its floor, as imported by default: the picture of the README.
    os.makedirs(os.path.join(tmp, "models"))
    house = os.path.join(tmp, "models", "my house.obj")
    with open(house, "w") as f:
        f.write(house_obj())
    floored = os.path.join(tmp, "house-world")
    done = subprocess.run([importer, house, floored], capture_output=True, text=True, timeout=60)
    imported_house = None
    if s.check(done.returncode == 0, "the house imports with its floor: " + done.stderr.strip()):
        imported_house = first_view(s, floored, "imported-model")
        alone = first_view(s, os.path.join(tmp, "house.obj-alone"), "house-alone")
        s.check(imported_house.changed_fraction(alone) > 0.1,
                "the floor shows under the house (%.3f of the picture)"
                % imported_house.changed_fraction(alone))

    installed(s, model, house, imported_house)


def box_obj(sx, sy, sz):
    """A closed box from the origin as an OBJ file."""
    lines = []
    for n, tri in enumerate(box_facets(sx, sy, sz)):
        lines += ["v %g %g %g" % p for p in tri]
        lines.append("f %d %d %d" % (3 * n + 1, 3 * n + 2, 3 * n + 3))
    return "\n".join(lines) + "\n"


def in_title(picture, bare_default, bare):
    """The share of the model's silhouette (against `bare`) inside the
    title's box as the empty world `bare_default` shows it."""
    seen = silhouette(picture, bare)
    x0, y0, x1, y1 = title_box(bare_default)
    return sum(1 for x, y in seen if x0 <= x <= x1 and y0 <= y <= y1) / max(1, len(seen))


def large_model_moves_the_start(s, importer, empty, bare):
    """A model 20 x 12 x 30 at --scale 1 cannot stand clear of the title
    from the usual start: the import sets the world's start back and aside
    (data/start.txt), and from there the model is whole, the title not over
    it. Without that file the same world hides much of it behind the title."""
    tmp = s.server.tmp
    church = os.path.join(tmp, "church.obj")
    with open(church, "w") as f:
        f.write(box_obj(20, 12, 30))
    alone = os.path.join(tmp, "church-alone")
    done = subprocess.run([importer, "--no-floor", "--scale", "1", church, alone],
                          capture_output=True, text=True, timeout=60)
    start = os.path.join(alone, "data", "start.txt")
    if not s.check(done.returncode == 0 and os.path.isfile(start),
                   "the large model imports with a start of its own: %s / %s"
                   % (done.stdout.strip(), done.stderr.strip())):
        return
    s.check("the player starts at " in done.stdout, "the import says the start moved: %r" % done.stdout)
    # The empty world seen from the same start: the title where it always
    # stands, seen from there.
    there = os.path.join(tmp, "empty-world-moved-start")
    shutil.copytree(empty, there)
    shutil.copy(start, os.path.join(there, "data", "start.txt"))
    bare_there = first_view(s, there, "empty-first-view-moved-start")
    s.check_changed(bare, bare_there, "a world's start file moves the first view")
    picture = first_view(s, alone, "clear-large-model")
    check_clear_of_title(s, "the large model", picture, bare_there)
    # The same world without its start: from the usual start the title
    # hides far more of it.
    usual = os.path.join(tmp, "church-usual-start")
    shutil.copytree(alone, usual)
    os.remove(os.path.join(usual, "data", "start.txt"))
    hidden = in_title(first_view(s, usual, "large-model-usual-start"), bare, bare)
    s.check(hidden > 0.15, "from the usual start the title's box covers much of the large model "
            "(%.2f)" % hidden)


def listing(folder):
    """Every file and folder below `folder`, relative to it."""
    out = []
    for top, dirs, files in os.walk(folder):
        out += [os.path.relpath(os.path.join(top, n), folder) for n in dirs + files]
    return sorted(out)


def launcher_plays_model(s, launcher, house, imported_house):
    """`quorvale MODEL` through the installed launcher: the model, whose
    name holds a space, is imported into the cache and played; nothing is
    written beside it, and the cached world is reused while the model is
    unchanged."""
    cache = os.path.join(s.server.tmp, "cache home")
    s.server.env["XDG_CACHE_HOME"] = cache
    beside = listing(os.path.dirname(house))
    elsewhere = os.path.join(s.server.tmp, "elsewhere")
    os.makedirs(elsewhere)
    try:
        picture = first_view(s, elsewhere, "launcher-model", argv=[launcher, house])
        if imported_house is not None:
            s.check(picture.changed_fraction(imported_house) < 0.001,
                    "the launcher shows the model as the importer placed it (%.4f changed)"
                    % picture.changed_fraction(imported_house))
        s.check(listing(os.path.dirname(house)) == beside, "nothing is written beside the model")
        s.check(listing(elsewhere) == [], "nothing is written in the working folder")
        worlds = os.path.join(cache, "quorvale", "worlds")
        made = sorted(os.listdir(worlds)) if os.path.isdir(worlds) else []
        s.check(len(made) == 1 and os.path.isfile(os.path.join(worlds, made[0], "data", "world.txt")),
                "the world is in the cache folder: %r" % made)
        if len(made) != 1:
            return
        world = os.path.join(worlds, made[0], "data", "world.txt")
        stamp = os.stat(world).st_mtime_ns
        first_view(s, elsewhere, "launcher-model-again", argv=[launcher, house])
        s.check(os.stat(world).st_mtime_ns == stamp and sorted(os.listdir(worlds)) == made,
                "an unchanged model's world is reused")
        # A changed model is imported anew.
        with open(house, "a") as f:
            f.write("v 0 9 0\nv 1 9 0\nv 0 9 1\nf 19 20 21\n")
        first_view(s, elsewhere, "launcher-model-changed", argv=[launcher, house])
        s.check(len(os.listdir(worlds)) == 2, "a changed model gets a world of its own")
        # A file that is no model: the importer's line, status 1, no world.
        bad = os.path.join(s.server.tmp, "not a model.obj")
        with open(bad, "w") as f:
            f.write("")
        # With no terminal, as from a file manager, the line is also shown
        # in a box, where zenity is at hand.
        failed = subprocess.Popen([launcher, bad], stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True, env=s.server.env, start_new_session=True)
        try:
            zenity = shutil.which("zenity", path=s.server.env.get("PATH"))
            s.check(zenity or not on_ci(), "zenity is installed (scripts/deps installs it)")
            if zenity:
                box = s.server.wait_window("the box saying why the import failed",
                                           lambda w: w.name == "Quorvale" and "zenity" in w.klass)
                s.shot("launcher-import-failed", box)
                s.check(failed.poll() is None, "the launcher waits for the box to be answered")
                for _ in range(3):
                    s.server.run(["xdotool", "windowfocus", hex(box.id)], check=False)
                    s.server.press("Escape")
                    try:
                        failed.wait(timeout=10)
                        break
                    except subprocess.TimeoutExpired:
                        pass
            said = failed.communicate(timeout=60)[1]
        finally:
            xdrive.stop(failed)
        s.check(failed.returncode == 1 and "the file is empty" in said,
                "a file that is no model ends with the importer's line: %d %r"
                % (failed.returncode, said))
        s.check(len(os.listdir(worlds)) == 2 and not any(
                    n.startswith(".import") for n in os.listdir(worlds)),
                "a failed import leaves nothing in the cache: %r" % os.listdir(worlds))
        cache_is_pruned(s, launcher, elsewhere, worlds, made[0])
    finally:
        del s.server.env["XDG_CACHE_HOME"]
        s.server.env.pop("QUORVALE_CACHE_MB", None)


def cache_is_pruned(s, launcher, elsewhere, worlds, first):
    """The cache is kept to QUORVALE_CACHE_MB: the least recently played
    world goes first, never the one being opened."""
    older = sorted(os.listdir(worlds))
    if len(older) != 2:
        return
    # Each older world made 1.5 MB large, the first played longest ago.
    for i, name in enumerate(sorted(older, key=lambda n: n != first)):
        with open(os.path.join(worlds, name, "filler"), "wb") as f:
            f.write(b"\0" * 1536 * 1024)
        os.utime(os.path.join(worlds, name), (1000000000 + i, 1000000000 + i))
    second = [n for n in older if n != first][0]
    box = os.path.join(s.server.tmp, "box.obj")
    with open(box, "w") as f:
        f.write(BOX_ROOM_OBJ)
    s.server.env["QUORVALE_CACHE_MB"] = "2"
    first_view(s, elsewhere, "launcher-cache-pruned", argv=[launcher, box])
    now = sorted(os.listdir(worlds))
    s.check(first not in now and second in now and len(now) == 2,
            "at 2 MB the least recently played world goes, the last played stays: %r" % now)
    s.server.env["QUORVALE_CACHE_MB"] = "0"
    first_view(s, elsewhere, "launcher-cache-only-open", argv=[launcher, box])
    left = os.listdir(worlds)
    s.check(len(left) == 1 and left[0] not in older,
            "at 0 MB only the world being opened is kept: %r" % left)


def installed(s, model, house, imported_house):
    prefix = s.install()
    if prefix is None:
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
    launcher_plays_model(s, os.path.join(prefix, "bin", "quorvale"), house, imported_house)


if __name__ == "__main__":
    importer = take_importer_option()
    Scenario("import").run(lambda s: body(s, importer))
