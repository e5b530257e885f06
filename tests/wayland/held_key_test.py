#!/usr/bin/env python3
"""An arrow held while F1 replaces the window, on the Wayland driver: the
player walks on in the new window while it is held, and stops when it is
let go there, though SDL neither hears the release (it let go of every key
as the old window went) nor learns from the compositor that the key is
still down. And an arrow let go while the old window still has the
keyboard, before the new one is mapped, stops the walk too. The world is a
corridor of panels along the walk, so that any step shows."""

import os
import sys
import time

from wayland_scenario import Scenario, xdrive

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from held_key_test import corridor_world  # noqa: E402


def walking(s, label):
    """Whether two pictures a moment apart differ: the player moves."""
    before = s.shot(label + "-a")
    time.sleep(0.3)
    return before.changed_fraction(s.shot(label + "-b")) > 0.01


def replaced(s, old_id):
    """The one game window once a new one has replaced `old_id`."""
    def settled():
        shown = s.game.windows()
        return len(shown) == 1 and shown[0].id != old_id and shown[0]
    return xdrive.poll("one new window after F1", settled, timeout=15)


def comes_to_rest(s, label):
    stopped = s.settled_shot(label)
    time.sleep(0.5)
    s.check_unchanged(stopped, s.shot(label + "-later"), "%s: the player stays at rest" % label)


def body(s):
    s.wayland()
    work = s.workdir()
    with open(os.path.join(work, "data", "world.txt"), "w") as f:
        f.write(corridor_world())
    window = s.start_windowed(cwd=work)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.settled_shot("at-rest")

    # Held across F1, let go in the new window.
    s.compositor.key_down("Up")
    try:
        s.compositor.press("F1")
        window = replaced(s, window.id)
        xdrive.poll("the new window to have the keyboard",
                    lambda: (window.refresh() or window).focused, timeout=15)
        s.check(walking(s, "held"), "Up held through F1 keeps the player walking")
    finally:
        s.compositor.key_up("Up")
    comes_to_rest(s, "let-go-in-the-new-window")

    # Let go at once after F1, while the old window may still have the
    # keyboard.
    s.compositor.key_down("Up")
    try:
        s.compositor.press("F1", hold=0.05)
    finally:
        s.compositor.key_up("Up")
    window = replaced(s, window.id)
    comes_to_rest(s, "let-go-at-once")

    # F1 alone walks nowhere.
    s.compositor.press("F1")
    window = replaced(s, window.id)
    comes_to_rest(s, "f1-alone")
    s.compositor.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("held_key").run(body)
