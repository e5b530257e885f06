#!/usr/bin/env python3
"""The installed program: `cmake --install` into a fresh prefix lays out the
launcher, the program, its data, the menu entry and the icon; the launcher,
started from an unrelated working folder, finds the data, asks the
question, opens the window, and Esc ends it with status 0. Through the
launcher, --check with no folder checks the installed world, and a folder
named relative to the user's own working folder is the one checked or
played."""

import os
import stat
import subprocess

from made_world import green_world, is_green, small_world
from scenario import GAME_SIZE, Scenario, xdrive

LAYOUT = [
    "bin/quorvale",
    "libexec/quorvale/quorvale",
    "share/quorvale/data/world.txt",
    "share/quorvale/data/ODD.BMP",
    "share/quorvale/data/LIGHTS.BMP",
    "share/applications/quorvale.desktop",
    "share/icons/hicolor/scalable/apps/quorvale.svg",
    "bin/quorvale-datagen",
    "share/man/man1/quorvale-datagen.1",
    "share/man/man6/quorvale.6",
    "share/metainfo/org.quorvale.Quorvale.metainfo.xml",
    "share/doc/quorvale/LICENSE",
]


def desktop_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


def body(s):
    x = s.x_server()
    prefix = s.install()
    if prefix is None:
        return
    for item in LAYOUT:
        s.check(os.path.isfile(os.path.join(prefix, item)), "the install holds " + item)
    for item in LAYOUT[:2] + ["bin/quorvale-datagen"]:
        mode = os.stat(os.path.join(prefix, item)).st_mode
        s.check(mode & stat.S_IXUSR, item + " is executable")
    entry = desktop_entry(os.path.join(prefix, LAYOUT[5]))
    s.check(entry.get("Type") == "Application" and entry.get("Name") == "Quorvale",
            "the menu entry names the application: %r" % entry)
    s.check(entry.get("Exec") == "quorvale %f" and entry.get("Icon") == "quorvale",
            "the menu entry starts the launcher, with a file it is given, and shows the icon: %r"
            % entry)
    types = entry.get("MimeType", "").split(";")
    s.check(all(t in types for t in ("model/gltf+json", "model/gltf-binary", "model/obj",
                                     "model/stl")),
            "the menu entry opens models: %r" % entry.get("MimeType"))

    # Started from elsewhere, by a path that passes through a link, as a
    # launcher put on PATH is.
    elsewhere = os.path.join(x.tmp, "elsewhere")
    os.makedirs(elsewhere)
    link = os.path.join(x.tmp, "quorvale-link")
    os.symlink(os.path.join(prefix, "bin", "quorvale"), link)
    s.plays_shipped_world([link], elsewhere, "installed", "the installed program")
    s.game.close()

    launcher_folders(s, link, elsewhere, prefix)


def launched(s, argv, cwd):
    env = dict(s.server.env)
    env.pop("DISPLAY", None)
    return subprocess.run(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=30)


def launcher_folders(s, link, elsewhere, prefix):
    x = s.server
    done = launched(s, [link, "--check"], elsewhere)
    s.check(done.returncode == 0 and done.stdout == "data/world.txt: 140 triangles\n"
            "data/ODD.BMP: 128 x 128\ndata/LIGHTS.BMP: 128 x 128\n",
            "--check through the launcher checks the installed world: %r %r %s"
            % (done.stdout, done.stderr, done.returncode))
    small_world(os.path.join(elsewhere, "mine"))
    done = launched(s, [link, "--check", "mine"], elsewhere)
    s.check(done.returncode == 0 and done.stdout.startswith("data/world.txt: 2 triangles\n"),
            "--check FOLDER through the launcher checks the user's folder: %r %r"
            % (done.stdout, done.stderr))
    done = launched(s, [link, "nowhere"], elsewhere)
    s.check(done.returncode == 1 and "'nowhere'" in done.stderr,
            "a missing FOLDER through the launcher is named: %r" % done.stderr)

    # A world maker's round: the installed generator's world, checked.
    datagen = os.path.join(prefix, "bin", "quorvale-datagen")
    for argv in (["data", "made/data"], ["grid-world", "made/data/world.txt", "200"]):
        done = subprocess.run([datagen] + argv, cwd=elsewhere, stderr=subprocess.PIPE, text=True)
        s.check(done.returncode == 0, "quorvale-datagen %s: %s" % (" ".join(argv), done.stderr))
    done = launched(s, [link, "--check", "made"], elsewhere)
    s.check(done.returncode == 0 and done.stdout.startswith("data/world.txt: 200 triangles\n"),
            "the generator's world passes the check: %r %r" % (done.stdout, done.stderr))

    green_world(os.path.join(elsewhere, "green"), s.args.data)
    game = s.start(cwd=elsewhere, argv=[link, "green"])
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    picture = s.settled_shot("installed-green", window)
    s.check(picture.fraction(is_green) > 0.2 and picture.fraction(xdrive.is_world) < 0.05,
            "the launcher plays the folder it is given, not the installed world (green %.3f)"
            % picture.fraction(is_green))
    x.press("Escape")
    s.check_exit(True, "Esc in a world the launcher was given")


if __name__ == "__main__":
    scenario = Scenario("install", needs_program=False)
    scenario.run(body)
