#!/usr/bin/env python3
"""The desktop's pictures the browser tier compares with: the real program
on a bare Xvfb in its 484 x 448 window, answered No, the pointer at rest on
the zero point; its first view, then B, L and F pressed in the order the
browser tier presses them, each picture once it has come to rest. Each is
kept as <label>.png and as a binary <label>.ppm for the page tests."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from scenario import Scenario  # noqa: E402

# The sequence the browser tier repeats: (key, label of the picture after it).
SEQUENCE = [(None, "first-view"), ("b", "blend-on"), ("b", "blend-off"),
            ("l", "light-on"), ("l", "light-off"),
            ("f", "filter-1"), ("f", "filter-2"), ("f", "filter-0")]


def body(s):
    s.x_server()
    window = s.start_windowed()
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    for key, label in SEQUENCE:
        if key:
            s.server.press(key)
        picture = s.settled_shot(label, window)
        with open(os.path.join(s.shots, label + ".ppm"), "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (picture.width, picture.height) + picture.data)
    s.server.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("desktop-reference").run(body)
