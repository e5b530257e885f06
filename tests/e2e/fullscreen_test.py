#!/usr/bin/env python3
"""Fullscreen: Yes at the question gives a window covering the screen with
the world and the title in it; F1 goes to the 484 x 448 window and back,
and the player stands and looks where it did, with the same texture
filter; the close button ends the program from fullscreen with status 0."""

from scenario import GAME_SIZE, Scenario


def covers_screen(s, window):
    w = window.refresh() or window
    return s.check((w.x, w.y, w.width, w.height) == (0, 0, s.server.width, s.server.height),
                   "the fullscreen window covers the screen: %r" % w)


def body(s):
    x = s.x_server()
    game = s.start()
    box = game.wait_question()
    # The pointer waits at the screen's centre, the fullscreen zero point.
    x.pointer_to(x.width / 2, x.height / 2)
    game.answer(box, yes=True)
    full = game.wait_main_window((x.width, x.height))
    covers_screen(s, full)
    s.rest_pointer(full)
    s.caption_becomes(full, "Quorvale - 25, -5.5")
    s.check_world_and_title(s.settled_shot("fullscreen-first", full), "the fullscreen picture")

    windowed = s.toggle_window(GAME_SIZE)
    s.check(not x.viewable(lambda w: w.is_game and w.width == x.width),
            "F1 leaves no fullscreen window behind")
    s.caption_becomes(windowed, "Quorvale - 25, -5.5")
    start = s.settled_shot("windowed-start", windowed)
    s.check_world_and_title(start, "the windowed picture")
    # A few steps ahead and the next texture filter: state a new window must
    # keep, and that a fresh start would not have.
    x.x.hold_key("Up", 0.05)
    s.settled_shot("windowed-walked", windowed)
    x.press("f")
    before = s.settled_shot("windowed-before", windowed)
    s.check_changed(start, before, "the walk and the filter change the picture")

    full = s.toggle_window((x.width, x.height))
    covers_screen(s, full)
    again = s.toggle_window(GAME_SIZE)
    s.check(again.id != windowed.id, "F1 opens a new window each time")
    s.caption_becomes(again, "Quorvale - 25, -5.5")
    after = s.settled_shot("windowed-after", again)
    s.check_unchanged(before, after, "F1 there and back keeps where the player stands and looks")

    full = s.toggle_window((x.width, x.height))
    covers_screen(s, full)
    s.settled_shot("fullscreen-last", full)
    full.close_button()
    s.check_exit(True, "the close button in fullscreen")


if __name__ == "__main__":
    Scenario("fullscreen").run(body)
