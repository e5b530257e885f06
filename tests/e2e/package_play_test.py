#!/usr/bin/env python3
"""The built Debian package, unpacked with dpkg-deb -x into a temporary
root, played from there: the unpacked launcher, started from an unrelated
folder, finds the unpacked program and world, asks the question, Escape
opens the 484 x 448 window on the shipped world, and Escape ends the
program with status 0."""

import os
import subprocess

from scenario import GAME_SIZE, Scenario


def body(s):
    x = s.x_server()
    root = os.path.join(x.tmp, "root")
    done = subprocess.run(["dpkg-deb", "-x", s.args.deb, root], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    if not s.check(done.returncode == 0, "dpkg-deb -x unpacks the package:\n" + done.stdout):
        return
    elsewhere = os.path.join(x.tmp, "elsewhere")
    os.makedirs(elsewhere)
    game = s.start(cwd=elsewhere, argv=[os.path.join(root, "usr/games/quorvale")])
    box = game.wait_question()
    s.check(not x.viewable(lambda w: w.is_game), "the question comes before any main window")
    game.answer(box, yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.check_world_and_title(s.settled_shot("unpacked", window), "the unpacked program's picture")
    x.press("Escape")
    s.check_exit(True, "Esc in the unpacked program")


if __name__ == "__main__":
    scenario = Scenario("package-play", needs_program=False)
    if not scenario.args.deb:
        raise SystemExit("--deb is needed")
    scenario.run(body)
