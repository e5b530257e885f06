#!/usr/bin/env python3
"""The boxes follow the driver the program runs on: on the Wayland driver
with an X server named in DISPLAY as well, the start-up question and an
error box before any window are boxes on the compositor (zenity's), and
nothing appears on the X server."""

import os

from wayland_scenario import Scenario, xdrive

QUESTION = xdrive.Game.QUESTION


def on_x(s):
    return s.x11.viewable(lambda w: w.name in (QUESTION, "Quorvale"))


def body(s):
    s.x11 = xdrive.XServer()
    s.wayland()
    env = {"DISPLAY": s.x11.display}

    game = s.start(env=env)
    try:
        box = game.wait_question()
    except xdrive.DriveError:
        s.fail("no question on the compositor; on the X server: %r" % on_x(s))
        return
    s.check(box.app_id == "zenity", "the question is zenity's (%r)" % box.app_id)
    s.check(not on_x(s), "no box on the X server (%r)" % on_x(s))
    s.answer(box, yes=False)
    window = game.wait_main_window()
    s.check(not on_x(s), "nothing on the X server once the window is up (%r)" % on_x(s))
    s.compositor.pointer_to(*window.zero_point())
    s.compositor.press("Escape")
    s.check_exit(True, "Esc")

    work = s.workdir()
    os.remove(os.path.join(work, "data", "world.txt"))
    game = s.start(cwd=work, env=env)
    try:
        box = s.compositor.wait_window("the error box", lambda w: w.name == "Quorvale",
                                       timeout=30)
    except xdrive.DriveError:
        s.fail("no error box on the compositor; on the X server: %r" % on_x(s))
        return
    s.check(not on_x(s), "no error box on the X server (%r)" % on_x(s))
    s.click_button(box, -1, "error-box")
    s.check_exit(False, "OK in the error box")


if __name__ == "__main__":
    Scenario("boxes").run(body)
