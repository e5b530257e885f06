#!/usr/bin/env python3
"""The Windows program on the command line, without a display, as on
Linux: --check, --version and a wrong option print what Linux prints (its
lines ended the Windows way, CR LF) and end with Linux's status; a folder
named in UTF-8 is found as on Linux; data files named in another case are
read and named as they are on disk, and a folder where the world file
should be is refused as not a regular file."""

import os
import re
import subprocess

from wine_scenario import WineScenario, xdrive
from broken_world_test import cut_world

TIMEOUT = 60


def no_display(env):
    env = dict(env)
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUORVALE_DEFAULT_FOLDER"):
        env.pop(key, None)
    return env


def run(s, argv, cwd, env=None):
    try:
        done = subprocess.run(argv, cwd=cwd, env=no_display(env or os.environ),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        s.fail("%r still runs after %d s" % (argv, TIMEOUT))
        return None
    return (done.returncode, done.stdout.decode("utf-8", "replace"),
            done.stderr.decode("utf-8", "replace"))


# What wine itself may say on standard error (a prefix it updates, a
# debug channel), which is not the program's.
WINE_OWN = re.compile(r"^(wine: |[0-9a-f]{4}:(err|fixme|warn|trace):)")


def unix_lines(text):
    return text.replace("\r\n", "\n")


def program_lines(text):
    return "".join(line for line in unix_lines(text).splitlines(keepends=True)
                   if not WINE_OWN.match(line))


def body(s):
    work = s.scratch()
    xdrive.copy_data(s.args.data, os.path.join(work, "good"))
    xdrive.copy_data(s.args.data, os.path.join(work, "cut"))
    cut_world(os.path.join(work, "cut"))
    # A folder whose name Windows' ANSI code page may lack.
    xdrive.copy_data(s.args.data, os.path.join(work, "Wörld ü 世界"))
    # The data files in other cases than the program asks for them.
    cased = os.path.join(work, "cased")
    xdrive.copy_data(s.args.data, cased)
    os.rename(os.path.join(cased, "data"), os.path.join(cased, "Data"))
    for asked, on_disk in (("world.txt", "WORLD.TXT"), ("ODD.BMP", "odd.bmp"),
                           ("LIGHTS.BMP", "Lights.Bmp")):
        os.rename(os.path.join(cased, "Data", asked), os.path.join(cased, "Data", on_disk))
    folder = os.path.join(work, "folder")
    xdrive.copy_data(s.args.data, folder)
    os.unlink(os.path.join(folder, "data", "world.txt"))
    os.mkdir(os.path.join(folder, "data", "world.txt"))
    cases = [
        ("--check", ["--check"], "good", 0),
        ("--check on a world cut short", ["--check"], "cut", 1),
        ("--check FOLDER in UTF-8", ["--check", "Wörld ü 世界"], ".", 0),
        ("--check with names in another case", ["--check"], "cased", 0),
        ("--check with a folder for the world file", ["--check"], "folder", 1),
        ("--version", ["--version"], ".", 0),
        ("an unknown option", ["--bogus"], ".", 2),
    ]
    for what, args, folder, status in cases:
        cwd = os.path.join(work, folder)
        linux = run(s, [s.args.linux] + args, cwd)
        windows = run(s, [s.args.wine, s.args.exe] + args, cwd, s.env())
        if linux is None or windows is None:
            continue
        s.check(linux[0] == status, "%s: Linux ends with %d, not %d" % (what, status, linux[0]))
        s.check(windows[0] == linux[0], "%s: status %d as on Linux, not %d (stderr %r)"
                % (what, linux[0], windows[0], windows[2]))
        s.check(unix_lines(windows[1]) == linux[1], "%s: prints %r as Linux does, not %r"
                % (what, linux[1], windows[1]))
        s.check(program_lines(windows[2]) == linux[2], "%s: says %r on stderr as Linux, not %r"
                % (what, linux[2], windows[2]))
        if args[0] == "--check" and status == 0:
            s.check(linux[1].count("\n") == 3, "%s: a line each for the world and its two "
                    "pictures: %r" % (what, linux[1]))


if __name__ == "__main__":
    WineScenario("command_line").run(body)
