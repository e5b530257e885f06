#!/usr/bin/env python3
"""F1 on the Wayland driver: each press makes one new window, fullscreen and
windowed in turn, and only one is ever left, presses made every quarter
second too, faster than a window takes the keyboard; F1 held past the key repeat toggles again
and again, as the repeats of a held key come on X11, and stops when let
go; facing, pitch and lighting come through every toggle (after them one
L gives the unlit view of before); the compositor outlives it all and Esc
ends with status 0."""

import time

from wayland_scenario import OUTPUT_SIZE, Scenario, xdrive

PRESSES = 20
QUICK_PRESSES = 10
QUICK_EVERY = 0.25  # seconds from one quick press to the next
REPEATS = 3  # windows made while F1 is held


def only_window(s, old_id):
    """The one game window once a new one has replaced `old_id`."""
    def settled():
        shown = s.game.windows()
        return len(shown) == 1 and shown[0].id != old_id and shown[0]
    return xdrive.poll("one new window after F1", settled, timeout=15)


def output_mode(s):
    mode = s.compositor.outputs()[0].get("current_mode", {})
    return (mode.get("width"), mode.get("height"))


def toggle(s, window, hold, fullscreen):
    s.compositor.press("F1", hold=hold)
    new = only_window(s, window.id)
    # Time for a second toggle, should one come: sway repeats after 600 ms
    # by default, and a churning program makes a window every 300 ms or so.
    time.sleep(0.8)
    shown = s.game.windows()
    s.check([w.id for w in shown] == [new.id],
            "F1 held %.2f s makes one new window and no more (%r)" % (hold, shown))
    new = new.refresh() or new
    s.check(output_mode(s) == OUTPUT_SIZE, "fullscreen leaves the output's mode as it was")
    s.check(new.fullscreen == fullscreen, "the window after F1 is %s (%r)" % (
        "fullscreen" if fullscreen else "windowed", new))
    return new


def quick_presses(s, events):
    """QUICK_PRESSES presses, one every QUICK_EVERY seconds, each without
    waiting for the window the last one makes: one new window apiece, the
    last windowed. Made faster than a window can take the keyboard, some
    come while the closed window still has it."""
    made = events.made(s.game.proc.pid)
    for _ in range(QUICK_PRESSES):
        s.compositor.press("F1", hold=0.05)
        time.sleep(QUICK_EVERY - 0.05)
    shown = xdrive.poll("one window after the quick presses", lambda: (
        lambda w: len(w) == 1 and w[0])(s.game.windows()), timeout=15)
    time.sleep(0.8)
    count = events.made(s.game.proc.pid) - made
    s.check(count == QUICK_PRESSES, "%d quick presses make %d windows, one apiece" % (
        QUICK_PRESSES, count))
    shown = shown.refresh() or shown
    s.check(not shown.fullscreen, "an even number of quick presses ends windowed (%r)" % shown)
    if shown.fullscreen:
        shown = toggle(s, shown, 0.15, False)
    return shown


def held_f1(s, events):
    """F1 held: a window after each repeat, held until REPEATS windows more
    were made, however fast the machine makes them; let go, the toggling
    stops. Ends windowed."""
    made = events.made(s.game.proc.pid)
    s.compositor.key_down("F1")
    try:
        xdrive.poll("F1 held toggles again and again", lambda: (
            events.made(s.game.proc.pid) - made >= REPEATS), timeout=30)
    except xdrive.DriveError as e:
        s.fail("%s (%d windows made)" % (e, events.made(s.game.proc.pid) - made))
    finally:
        s.compositor.key_up("F1")
    shown = xdrive.poll("one window after the held F1", lambda: (
        lambda w: len(w) == 1 and w[0])(s.game.windows()), timeout=15)
    time.sleep(1.0)
    s.check([w.id for w in s.game.windows()] == [shown.id],
            "F1 let go toggles no more (%r)" % s.game.windows())
    s.check(output_mode(s) == OUTPUT_SIZE, "fullscreen leaves the output's mode as it was")
    shown = shown.refresh() or shown
    if shown.fullscreen:
        shown = toggle(s, shown, 0.15, False)
    return shown


def body(s):
    s.wayland()
    events = s.compositor.window_events()
    window = s.start_windowed()
    zx, zy = s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    # Pitch to its upper bound (the pointer straight above the zero point
    # leaves the facing alone), then lighting on: state F1 must keep.
    s.compositor.pointer_to(zx, zy - 60)
    xdrive.poll("the pitch to reach its bound", lambda: (
        s.compositor.pointer_to(zx, zy - 60 + time.monotonic_ns() % 2),
        window.caption() == "Quorvale - 25, -18")[1], timeout=20)
    s.rest_pointer(window)
    plain = s.settled_shot("plain")
    s.compositor.press("l")
    s.check_changed(plain, s.settled_shot("lit"), "L lights the view")

    fullscreen = False
    for i in range(PRESSES):
        fullscreen = not fullscreen
        window = toggle(s, window, 0.15, fullscreen)
        if s.failures:
            break
    s.check(not fullscreen, "an even number of presses ends windowed")
    if not s.failures:
        window = quick_presses(s, events)
    if not s.failures:
        window = held_f1(s, events)

    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -18")
    # Lighting kept on, one more L turns it off: the plain view comes back
    # (pictures of the lit view itself differ a little after any toggle,
    # on X11 too).
    s.compositor.press("l")
    after = s.settled_shot("after-f1-unlit")
    s.check_unchanged(plain, after, "the view, pitch and lighting come through the toggles")
    s.compositor.press("Escape")
    s.check_exit(True, "Esc after the toggles")
    s.check(output_mode(s) == OUTPUT_SIZE, "the output's mode outlives the program unchanged")


if __name__ == "__main__":
    Scenario("f1").run(body)
