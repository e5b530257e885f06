#!/usr/bin/env python3
"""An error on Wayland: without its world file the program shows the error
box (a zenity of its own, titled Quorvale) before any window, with its text
on the terminal too; a click on OK ends the program with a status of its
own, not 0, and nothing is left on the compositor."""

import os

from wayland_scenario import Scenario, xdrive


def body(s):
    s.wayland()
    work = s.workdir()
    os.remove(os.path.join(work, "data", "world.txt"))
    game = s.start(cwd=work)
    box = s.compositor.wait_window("the error box", lambda w: w.name == "Quorvale", timeout=30)
    s.check(not game.windows(), "the error comes before any main window")
    s.check(box.app_id == "zenity", "the box is zenity's (%r)" % box.app_id)
    s.check("Run-time error '53'" in game.output() and "world.txt" in game.output(),
            "the box's text is on the terminal: %r" % game.output())
    s.click_button(box, -1, "error-box")
    s.check_exit(False, "OK in the error box")
    try:
        s.compositor.wait_gone("the box to go", lambda w: True, timeout=10)
    except xdrive.DriveError:
        s.fail("left on the compositor: %r" % s.compositor.windows())


if __name__ == "__main__":
    Scenario("error_box").run(body)
