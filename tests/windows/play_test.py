#!/usr/bin/env python3
"""Playing the Windows program beside the Linux one on the same X server:
B, L and F each change the picture, and each picture is Linux's; a turn
by the pointer reads out in the caption as on Linux, every read-out one
that the same steps give there; Esc ends both with status 0."""

import struct
import time

from wine_scenario import GAME_SIZE, WineScenario, xdrive

START_CAPTION = "Quorvale - 25, -5.5"
# The pointer this far right of the zero point turns the view by
# OFFSET / 150 degrees each pass (past the dead zone of 10 pixels).
OFFSET = 11
TURN_DIVISOR = 150.0


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def caption_number(value):
    """The caption's number for a single: round half to even to hundredths,
    trailing zeros dropped."""
    hundredths = round(value * 100.0)  # exact: a single times 100 fits a double
    if hundredths == 0:
        return "0"
    sign = "-" if hundredths < 0 else ""
    digits = "%03d" % abs(hundredths)
    whole, fraction = digits[:-2], digits[-2:].rstrip("0")
    return sign + whole + ("." + fraction if fraction else "")


def turn_read_outs(facing=25.0, pitch=-5.5, floor=1.0):
    """Every caption a turn to the right from `facing` can read, pass by pass."""
    read_outs = set()
    facing = single(facing)
    while facing > floor:
        read_outs.add("Quorvale - %s, %s" % (caption_number(facing), caption_number(pitch)))
        facing = single(facing - OFFSET / TURN_DIVISOR)
    return read_outs


def press(s, game, key):
    if hasattr(game, "press"):
        game.press(key)
    else:
        s.server.press(key)


def play(s, game, label):
    """The start view, B, L and F in turn, and a turn to the right; the
    pictures by key and the captions the turn read out."""
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    pictures = {"start": s.settled_shot(label + "-start", window)}
    last = pictures["start"]
    for key in ("b", "l", "f"):
        press(s, game, key)
        now = s.settled_shot("%s-%s" % (label, key), window)
        s.check_changed(last, now, "%s: %s changes the picture" % (label, key.upper()))
        pictures[key] = last = now

    zx, zy = window.zero_point()
    read_outs = []
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        s.server.pointer_to(zx + OFFSET, zy)
        time.sleep(0.05)
        s.rest_pointer(window)
        read = xdrive.facing_and_pitch(window.caption())
        read_outs.append(window.caption())
        if read is None or read[0] <= 20:
            break
    turned = s.settled_shot(label + "-turned", window)
    x0 = last.centroid_x(xdrive.is_title)
    x1 = turned.centroid_x(xdrive.is_title)
    s.check(x0 is not None and x1 is not None and x1 < x0 - 10,
            "%s: the title moves left as the view turns right (%r -> %r)" % (label, x0, x1))
    press(s, game, "Escape")
    s.check(game.wait_exit(20) == 0, "%s ends with status 0 on Esc" % label)
    s.server.pointer_to(s.server.width - 1, s.server.height - 1)
    return pictures, read_outs


def body(s):
    s.x_server()
    linux, linux_turn = play(s, s.start_linux(), "linux")
    windows, windows_turn = play(s, s.start(), "windows")
    for key, what in (("start", "the start view"), ("b", "blending on"), ("l", "lighting on"),
                      ("f", "the next filter")):
        s.check_close_pictures(linux[key], windows[key], what)
    possible = turn_read_outs()
    for label, read_outs in (("Linux", linux_turn), ("Windows", windows_turn)):
        s.check(len(read_outs) > 0 and xdrive.facing_and_pitch(read_outs[-1]) is not None and
                xdrive.facing_and_pitch(read_outs[-1])[0] <= 20,
                "%s: the turn ends at a facing of 20 or less: %r" % (label, read_outs))
        print("%s read out: %s" % (label, "; ".join(read_outs)))
        strays = [r for r in read_outs if r not in possible]
        s.check(not strays, "%s: every read-out of the turn is one its steps give: %r of %r"
                % (label, strays, read_outs))


if __name__ == "__main__":
    WineScenario("play").run(body)
