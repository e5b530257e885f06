#!/usr/bin/env python3
"""A message box that cannot be shown at all: on an X server with built-in
fonts only (no core font SDL's box can draw with) and no zenity on the
PATH for SDL to fall back to. The program answers the start-up question
No by itself, says so on standard error with SDL's reason, and plays in
its window; Esc ends it with status 0. An error box that cannot be shown
still ends the program with the error's status, its text on standard
error."""

import os

from scenario import GAME_SIZE, Scenario, xdrive

QUESTION_LINE = "Start FullScreen?: Would You Like To Run In Fullscreen Mode?"
UNSHOWN = 'Quorvale: the message box "%s" could not be shown ('


def no_zenity_env(s):
    """The server's environment with a PATH that holds nothing at all."""
    empty = os.path.join(s.server.tmp, "empty-bin")
    os.makedirs(empty, exist_ok=True)
    env = dict(s.server.env)
    env["PATH"] = empty
    return env


def question_answered_no(s, env):
    game = s.start(env=env)
    try:
        window = game.wait_main_window(GAME_SIZE)
    except xdrive.DriveError as e:
        s.fail("no window at the design size: %s" % e)
        game.close()
        return
    s.check(not s.server.viewable(lambda w: w.name == xdrive.Game.QUESTION),
            "no question stands beside the window")
    out = game.output()
    s.check(QUESTION_LINE in out, "the question is on standard error; it said: %s" % out)
    s.check((UNSHOWN % "Start FullScreen?") in out and "it is answered No" in out,
            "standard error says the question could not be shown and is answered No; "
            "it said: %s" % out)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.check_world_and_title(s.settled_shot("windowed", window), "the window")
    s.server.press("Escape")
    s.check_exit(True, "Esc")
    game.close()
    s.game = None


def error_box_unshown(s, env):
    work = s.workdir()
    os.remove(os.path.join(work, "data", "world.txt"))
    game = s.start(cwd=work, env=env)
    s.check_exit(False, "a missing world with no box to show it")
    out = game.output()
    s.check("Run-time error '53': File not found data/world.txt" in out,
            "the error box's text is on standard error; it said: %s" % out)
    s.check((UNSHOWN % "Quorvale") in out and "it is answered OK" in out,
            "standard error says the error box could not be shown; it said: %s" % out)
    game.close()
    s.game = None


def body(s):
    s.server = xdrive.XServer(window_manager=s.args.wm == "openbox", font_path="built-ins")
    s.server.pointer_to(s.server.width - 1, s.server.height - 1)
    env = no_zenity_env(s)
    question_answered_no(s, env)
    error_box_unshown(s, env)


if __name__ == "__main__":
    Scenario("unshown-box").run(body)
