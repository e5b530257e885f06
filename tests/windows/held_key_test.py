#!/usr/bin/env python3
"""An arrow held while F1 replaces the window, on Windows: the player walks
on while it is held and stops when it is let go in the new window (the
keyboard itself is asked which keys are down), as on X11. The world is
the end-to-end tier's corridor of panels along the walk."""

import os
import sys
import time

from wine_scenario import GAME_SIZE, HERE, WineScenario

sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from held_key_test import corridor_world, walking  # noqa: E402


def body(s):
    x = s.x_server()
    work = s.workdir()
    with open(os.path.join(work, "data", "world.txt"), "w") as f:
        f.write(corridor_world())
    game = s.start(cwd=work)
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.settled_shot("at-rest", window)

    game.press("shift")  # the window's first key, which wine loses
    x.key_down("Up")
    try:
        s.check(walking(s, "before", window), "Up held walks")
        x.press("F1")
        full = game.wait_main_window((x.width, x.height))
        s.rest_pointer(full)
        s.check(walking(s, "held", full), "Up held through F1 keeps the player walking")
    finally:
        x.key_up("Up")
    stopped = s.settled_shot("let-go", full)
    time.sleep(0.5)
    s.check_unchanged(stopped, s.shot("later", full), "Up let go in the new window ends the walk")
    game.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    WineScenario("held_key").run(body)
