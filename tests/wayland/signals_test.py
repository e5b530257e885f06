#!/usr/bin/env python3
"""SIGTERM on the Wayland driver, while the start-up question is up (a
zenity of its own) and in the frame loop windowed and fullscreen: the
program ends within seconds with status 0, and neither its window nor the
box is left on the compositor, which goes on running."""

import signal

from wayland_scenario import OUTPUT_SIZE, Scenario, xdrive

PROMPTLY = 10.0  # seconds: a generous margin, nowhere near the machine's speed


def ends_by_sigterm(s, what):
    s.game.proc.send_signal(signal.SIGTERM)
    try:
        status = s.game.wait_exit(timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("%s: SIGTERM did not end the program" % what)
        return
    s.check(status == 0, "%s: SIGTERM ends the program with status 0, not %s" % (what, status))
    try:
        s.compositor.wait_gone("%s: every window and box to go" % what,
                               lambda w: True, timeout=PROMPTLY)
    except xdrive.DriveError:
        s.fail("%s: windows left behind: %r" % (what, s.compositor.windows()))
    s.check(s.compositor.alive(), "%s: the compositor goes on" % what)
    mode = s.compositor.outputs()[0].get("current_mode", {})
    s.check((mode.get("width"), mode.get("height")) == OUTPUT_SIZE,
            "%s: the output keeps its mode (%r)" % (what, mode))


def body(s):
    s.wayland()
    s.start()
    s.game.wait_question()
    ends_by_sigterm(s, "the start-up question")

    s.wayland()
    window = s.start_windowed()
    s.rest_pointer(window)
    ends_by_sigterm(s, "the windowed frame loop")

    s.wayland()
    game = s.start()
    s.answer(game.wait_question(), yes=True)
    s.compositor.pointer_to(s.compositor.width / 2, s.compositor.height / 2)
    window = game.wait_main_window()
    s.check(window.fullscreen and window.rect == (0, 0) + OUTPUT_SIZE,
            "Yes gives a fullscreen window over the output (%r)" % window)
    s.rest_pointer(window)
    s.check_world_and_title(s.settled_shot("fullscreen"), "the fullscreen picture")
    ends_by_sigterm(s, "the fullscreen frame loop")


if __name__ == "__main__":
    Scenario("signals").run(body)
