#!/usr/bin/env python3
"""B, L and F: each press changes the picture once, holding changes nothing
more, and the toggles come back round (B and L after two presses, F after
three); then the window's close button ends the program with status 0."""

import time

from scenario import Scenario, xdrive


def press_and_hold(s, window, key, before, label):
    """Holds key past the keyboard's auto-repeat: the picture changes once
    and stays as it is while the key is down and after it is released."""
    x = s.server
    x.key_down(key)
    try:
        changed = xdrive.poll("key %s to change the picture" % key, lambda: (
            lambda now: now if before.changed_fraction(now, 8) > 0.001 else None)(
                s.shot(label + "-down", window)), timeout=10)
        time.sleep(1.0)  # well past the repeat delay: repeats arrive meanwhile
        held = s.shot(label + "-held", window)
    finally:
        x.key_up(key)
    s.check_unchanged(changed, held, "holding %s does not toggle again" % key)
    released = s.settled_shot(label + "-released", window)
    s.check_unchanged(changed, released, "releasing %s changes nothing" % key)
    return released


def press(s, window, key, label):
    s.server.press(key)
    return s.settled_shot(label, window)


def body(s):
    s.x_server()
    window = s.start_windowed()
    s.framed(window)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    plain = s.settled_shot("plain", window)

    # B: blending on with depth testing off, the title painted over all.
    blended = press_and_hold(s, window, "b", plain, "blend-on")
    s.check_changed(plain, blended, "B changes the picture")
    s.check(blended.fraction(xdrive.is_title) > plain.fraction(xdrive.is_title),
            "with depth testing off more of the title shows")
    back = press(s, window, "b", "blend-off")
    s.check_unchanged(plain, back, "a second B gives the first picture back")

    # L: lighting on and off again.
    lit = press_and_hold(s, window, "l", plain, "light-on")
    s.check_changed(plain, lit, "L changes the picture")
    back = press(s, window, "l", "light-off")
    s.check_unchanged(plain, back, "a second L gives the first picture back")

    # F: nearest, linear, mipmapped, nearest.
    linear = press_and_hold(s, window, "f", plain, "filter-1")
    s.check_changed(plain, linear, "the first F changes the filter")
    mipmapped = press(s, window, "f", "filter-2")
    s.check_changed(linear, mipmapped, "the second F changes the filter again")
    s.check_changed(plain, mipmapped, "the second filter differs from the first")
    back = press(s, window, "f", "filter-0")
    s.check_unchanged(plain, back, "the third F comes back to the first filter")

    window.close_button()
    s.check_exit(True, "the close button")


if __name__ == "__main__":
    Scenario("toggles").run(body)
