#!/usr/bin/env python3
"""On the Wayland driver: the start-up question comes first, as a box of
its own; a click on No gives the 484 x 448 window, not fullscreen, showing
the world and the title, captioned with the read-out from the zero point;
Esc ends the program with status 0."""

from wayland_scenario import GAME_SIZE, START_CAPTION, Scenario


def body(s):
    s.wayland()
    window = s.start_windowed()
    s.check((window.width, window.height) == GAME_SIZE, "the window is 484 x 448")
    s.check(not window.fullscreen, "No keeps the window out of fullscreen")
    s.check(window.app_id == "quorvale", "the window's app id is quorvale (%r)" % window.app_id)
    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    s.check_world_and_title(s.settled_shot("windowed"), "the picture after No")
    s.compositor.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("question").run(body)
