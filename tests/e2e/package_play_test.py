#!/usr/bin/env python3
"""The built Debian package, unpacked with dpkg-deb -x into a temporary
root, played from there: the unpacked launcher, started from an unrelated
folder, finds the unpacked program and world, asks the question, Escape
opens the 484 x 448 window on the shipped world, and Escape ends the
program with status 0. Given a model whose name holds a space, the
unpacked launcher imports it with the unpacked importer into the cache
folder and plays it."""

import os
import subprocess

from scenario import Scenario, xdrive


def body(s):
    x = s.x_server()
    root = os.path.join(x.tmp, "root")
    done = subprocess.run(["dpkg-deb", "-x", s.args.deb, root], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    if not s.check(done.returncode == 0, "dpkg-deb -x unpacks the package:\n" + done.stdout):
        return
    elsewhere = os.path.join(x.tmp, "elsewhere")
    os.makedirs(elsewhere)
    launcher = os.path.join(root, "usr/games/quorvale")
    s.plays_shipped_world([launcher], elsewhere, "unpacked", "the unpacked program")
    plays_model(s, launcher, elsewhere)


# A plain tower: 1 x 3 x 1.
TOWER_OBJ = "".join("v %d %d %d\n" % (i & 1, 3 * (i >> 1 & 1), i >> 2 & 1) for i in range(8)) + \
    "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n"


def plays_model(s, launcher, elsewhere):
    models = os.path.join(s.server.tmp, "my models")
    os.makedirs(models)
    model = os.path.join(models, "a tower.obj")
    with open(model, "w") as f:
        f.write(TOWER_OBJ)
    cache = os.path.join(s.server.tmp, "cache")
    s.server.env["XDG_CACHE_HOME"] = cache
    try:
        window = s.start_windowed(cwd=elsewhere, argv=[launcher, model])
        s.rest_pointer(window)
        s.caption_becomes(window, "Quorvale - 25, -5.5")
        shot = s.settled_shot("unpacked-model", window)
        s.server.press("Escape")
        s.check_exit(True, "Esc in the model's world")
    finally:
        del s.server.env["XDG_CACHE_HOME"]
    worlds = os.path.join(cache, "quorvale", "worlds")
    made = os.listdir(worlds) if os.path.isdir(worlds) else []
    s.check(len(made) == 1 and os.path.isfile(os.path.join(worlds, made[0], "data", "world.txt")),
            "the model's world is in the cache: %r" % made)
    s.check(sorted(os.listdir(models)) == ["a tower.obj"], "nothing is written beside the model")
    # The tower on its floor under a white sky, not the shipped world.
    sky = shot.fraction(xdrive.is_sky)
    s.check(sky > 0.3, "the model's world shows the white background (%.3f)" % sky)


if __name__ == "__main__":
    scenario = Scenario("package-play", needs_program=False)
    if not scenario.args.deb:
        raise SystemExit("--deb is needed")
    scenario.run(body)
