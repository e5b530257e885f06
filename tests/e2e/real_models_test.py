#!/usr/bin/env python3
"""Real models from a Debian package, imported and played: their own
textures and colours are what the first view shows. The package is
fetched with apt-get download into the test cache once (the Debian archive
is the one place reached), unpacked, and three of its models imported:
a wine rack whose shelves, wood and labels are textures, a scene whose
monkey head is a red material, and a pair of gears in two colours. Each first view is
held against the same model imported with --no-materials, which wears the
world's striped picture."""

import glob
import os
import subprocess
import sys

from scenario import Scenario, needs
import import_test

PACKAGE = "qt3d5-examples"
ASSETS = "usr/lib/x86_64-linux-gnu/qt5/examples/qt3d"


def take_option(name):
    if name not in sys.argv:
        sys.exit(name + " is needed")
    at = sys.argv.index(name)
    value = os.path.abspath(sys.argv[at + 1])
    del sys.argv[at:at + 2]
    return value


def fetch(cache):
    """The unpacked package in the cache, fetched and unpacked once."""
    unpacked = os.path.join(cache, PACKAGE)
    if os.path.isdir(os.path.join(unpacked, ASSETS)):
        return unpacked
    os.makedirs(cache, exist_ok=True)
    debs = glob.glob(os.path.join(cache, PACKAGE + "_*.deb"))
    if not debs:
        done = subprocess.run(["apt-get", "download", PACKAGE], cwd=cache,
                              capture_output=True, text=True, timeout=600)
        needs(done.returncode == 0, "apt-get download %s: %s" % (PACKAGE, done.stderr.strip()))
        debs = glob.glob(os.path.join(cache, PACKAGE + "_*.deb"))
    # Only the models' folders are unpacked, not the whole package.
    part = unpacked + ".part"
    subprocess.run(["rm", "-rf", part], check=True)
    os.makedirs(part)
    wanted = ["./%s/%s" % (ASSETS, os.path.dirname(model)) for model, _, _, _ in CASES]
    tar = subprocess.Popen(["dpkg-deb", "--fsys-tarfile", debs[0]], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", part] + wanted, stdin=tar.stdout, check=True, timeout=600)
    tar.stdout.close()
    tar.wait(timeout=60)
    os.rename(part, unpacked)
    return unpacked


def model_pixels(picture, bare):
    return [picture.data[3 * (y * picture.width + x):3 * (y * picture.width + x) + 3]
            for x, y in import_test.silhouette(picture, bare)]


def share(pixels, test):
    return sum(1 for p in pixels if test(*p)) / float(max(1, len(pixels)))


# Colours of each model's own look that the world's striped picture (reds,
# oranges and pinks) never shows.
def mint(r, g, b):
    return g > 200 and b > 170 and r < g - 50


def pure_red(r, g, b):
    return r > 120 and r > 4 * max(g, b)


def bottle(r, g, b):
    return max(r, g, b) < 40


def navy(r, g, b):
    return b > r + 40 and b > g + 40


CASES = [
    # model, its own look, the test for it, the share of its pixels that
    # must pass with its looks (and must not without them)
    ("exampleresources/assets/gltf/wine/wine.dae", "mint shelves (a texture)", mint, 0.1),
    ("exampleresources/assets/test_scene.dae", "red head (a colour)", pure_red, 0.5),
    ("multiviewport/Gear_scene.dae", "navy gear (a colour)", navy, 0.3),
]


def body(s, importer, cache):
    root = os.path.join(fetch(cache), ASSETS)
    s.x_server()
    tmp = s.server.tmp
    empty = s.workdir()
    with open(os.path.join(empty, "data", "world.txt"), "w") as f:
        f.write("NUMPOLLIES 0\n")
    bare = import_test.first_view(s, empty, "real-empty")
    for model, look, test, least in CASES:
        name = os.path.basename(model)
        shares = []
        for option in ([], ["--no-materials"]):
            folder = os.path.join(tmp, name + ("-plain" if option else "-own"))
            done = subprocess.run([importer, "--no-floor"] + option + [os.path.join(root, model), folder],
                                  capture_output=True, text=True, timeout=120)
            if not s.check(done.returncode == 0, "%s imports: %s" % (name, done.stderr.strip())):
                break
            s.check(os.path.isfile(os.path.join(folder, "data", "materials.txt")) != bool(option),
                    "%s has its looks written %s" % (name, "out" if option else "beside it"))
            picture = import_test.first_view(s, folder, os.path.basename(folder))
            pixels = model_pixels(picture, bare)
            s.check(len(pixels) > 0.01 * picture.width * picture.height,
                    "%s shows in the first view (%d pixels)" % (name, len(pixels)))
            shares.append(share(pixels, test))
        if len(shares) == 2:
            s.check(shares[0] >= least and shares[1] < least,
                    "%s shows its own %s (%.2f of its pixels; %.2f in the world's picture)"
                    % (name, look, shares[0], shares[1]))
    toggles_keep_the_looks(s, os.path.join(tmp, os.path.basename(CASES[0][0]) + "-own"), bare)


def toggles_keep_the_looks(s, folder, bare):
    """F1 makes a new window and context: the looks' textures are made
    anew there, and the picture is the same. Lighting (L) shades the looks
    as it shades the world; F and B leave them drawn."""
    from scenario import GAME_SIZE
    game = s.start(cwd=folder)
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.framed(window)
    s.rest_pointer(window)
    before = s.settled_shot("looks-before-f1", window)
    s.toggle_window((s.server.width, s.server.height))
    again = s.toggle_window(GAME_SIZE)
    s.rest_pointer(again)
    after = s.settled_shot("looks-after-f1", again)
    s.check_unchanged(before, after, "F1 there and back draws the looks as before")
    for key, label in (("l", "lit"), ("f", "filtered"), ("b", "blended")):
        s.server.press(key)
        shot = s.settled_shot("looks-" + label, again)
        dark = share(model_pixels(shot, bare), bottle)
        s.check(dark > 0.05, "with %s the rack's dark bottles (a texture) still show (%.2f)"
                % (label, dark))
    s.server.press("Escape")
    s.check_exit(True, "Esc in the world with looks")
    s.game.close()
    s.game = None


if __name__ == "__main__":
    importer = take_option("--importer")
    cache = take_option("--cache")
    Scenario("real_models").run(lambda s: body(s, importer, cache))
