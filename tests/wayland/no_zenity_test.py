#!/usr/bin/env python3
"""On Wayland without zenity (none on the program's PATH), SDL can show no
box at all: the question's text is on the terminal, no box comes, and the
program starts windowed (No) rather than switching the display without
asking; Esc then ends it with status 0."""

import os

from wayland_scenario import GAME_SIZE, Scenario, xdrive

QUESTION_LINE = "Start FullScreen?: Would You Like To Run In Fullscreen Mode?"


def body(s):
    s.wayland()
    empty = os.path.join(s.compositor.tmp, "no-zenity-bin")
    os.makedirs(empty)
    s.start(env={"PATH": empty})
    s.compositor.pointer_to(GAME_SIZE[0] / 2, GAME_SIZE[1] / 2)
    window = s.game.wait_main_window()
    xdrive.poll("the question on the terminal",
                lambda: QUESTION_LINE in s.game.output(), timeout=10)
    s.check(not any(w.name == s.game.QUESTION for w in s.compositor.windows()),
            "no box is shown")
    s.check(not window.fullscreen, "with no box to ask, the program starts windowed (%r)"
            % window)
    s.check("could not be shown" in s.game.output() and "answered No" in s.game.output(),
            "the terminal says the box could not be shown and is answered No: %r"
            % s.game.output())
    s.check_world_and_title(s.settled_shot("windowed"), "the window's picture")
    s.compositor.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("no_zenity").run(body)
