#!/usr/bin/env python3
"""The built Debian package, unpacked with dpkg-deb -x into a temporary
root, played from there: the unpacked launcher, started from an unrelated
folder, finds the unpacked program and world, asks the question, Escape
opens the 484 x 448 window on the shipped world, and Escape ends the
program with status 0."""

import os
import subprocess

from scenario import Scenario


def body(s):
    x = s.x_server()
    root = os.path.join(x.tmp, "root")
    done = subprocess.run(["dpkg-deb", "-x", s.args.deb, root], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    if not s.check(done.returncode == 0, "dpkg-deb -x unpacks the package:\n" + done.stdout):
        return
    elsewhere = os.path.join(x.tmp, "elsewhere")
    os.makedirs(elsewhere)
    s.plays_shipped_world([os.path.join(root, "usr/games/quorvale")], elsewhere,
                          "unpacked", "the unpacked program")


if __name__ == "__main__":
    scenario = Scenario("package-play", needs_program=False)
    if not scenario.args.deb:
        raise SystemExit("--deb is needed")
    scenario.run(body)
