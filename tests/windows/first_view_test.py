#!/usr/bin/env python3
"""The Windows program's start as a user meets it, beside the Linux one on
the same X server (and so the same Mesa): the start-up question comes
first, said on standard error as on Linux; No gives the 484 x 448 window
whose first view is Linux's, pixel for pixel but for a few; Esc ends it
with status 0 and no window left."""

from wine_scenario import GAME_SIZE, WineScenario

START_CAPTION = "Quorvale - 25, -5.5"
QUESTION_LINE = "Start FullScreen?: Would You Like To Run In Fullscreen Mode?"


def linux_first_view(s):
    game = s.start_linux()
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    picture = s.settled_shot("linux-first-view", window)
    s.server.press("Escape")
    s.check(game.wait_exit(20) == 0, "the Linux program ends with status 0")
    # Out of the way again: a window that opens under the pointer turns the
    # view before the test means it to.
    s.server.pointer_to(s.server.width - 1, s.server.height - 1)
    return picture, game.output()


def body(s):
    s.x_server()
    reference, linux_output = linux_first_view(s)
    s.check(QUESTION_LINE in linux_output.splitlines(), "Linux says the question on stderr")

    game = s.start()
    box = game.wait_question()
    s.check(box.width < s.server.width and box.height < s.server.height,
            "the question is a small window of its own: %r" % box)
    s.shot("question", box)
    s.check(not game.running() or all(w.name != START_CAPTION for w in s.game_windows()),
            "the question comes before any main window")
    game.answer(box, yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.check(window.size() == GAME_SIZE, "the client area is 484 x 448: %r" % (window,))
    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    first = s.settled_shot("first-view", window)
    s.check_world_and_title(first, "the first view")
    s.check_close_pictures(reference, first, "the first view")
    s.check(QUESTION_LINE in game.output().splitlines(),
            "the question is said on standard error as on Linux: %r" % game.output())

    game.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    WineScenario("first_view").run(body)
