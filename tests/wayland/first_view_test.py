#!/usr/bin/env python3
"""The same program on X11 (a private Xvfb) and on Wayland (a headless
sway), both on Mesa's software GL: the first view after No is the same
picture, and one scripted pointer path gives the same caption read-outs
(the start, pitch driven to each bound, the pointer at rest between them);
a turn to the right only lowers the facing on Wayland too."""

import time

from wayland_scenario import GAME_SIZE, START_CAPTION, Scenario, xdrive

# Where the pointer is, the pictures differ: grim draws the compositor's
# cursor (the crosshair, 31 px square, its hot spot at the centre) into the
# shot, which X11's window capture leaves out. Elsewhere they are the same
# frame from the same llvmpipe, drawn through GLX on one side and EGL on
# the other, and single pixels along polygon edges may round apart (38 of
# the 215,000 when measured). The bound, about 100 pixels, lies well below
# the smallest real change of the view (lighting on the title's sides:
# a few hundred pixels).
CURSOR_BOX = 16
SAME_BOUND = 0.0005


def changed_outside(a, b, centre, half, levels):
    """The share of pixels outside the square around `centre` that differ
    by more than `levels` in some channel."""
    cx, cy = int(round(centre[0])), int(round(centre[1]))
    changed = counted = 0
    for y in range(a.height):
        for x in range(a.width):
            if abs(x - cx) <= half and abs(y - cy) <= half:
                continue
            i = 3 * (y * a.width + x)
            counted += 1
            if max(abs(a.data[i + k] - b.data[i + k]) for k in range(3)) > levels:
                changed += 1
    return changed / float(counted)


def read_outs(move, caption, zero):
    """The pointer path both drivers are given, and the captions read at
    each rest: the start, then the pitch driven up to its bound and down to
    its other bound, the facing untouched (the pointer never leaves the
    zero point's column)."""
    zx, zy = zero

    def rest():
        move(zx + 1, zy)
        move(zx, zy)
        return caption()

    def drive(dy, pitch):
        step = [0]

        def reached():
            step[0] += 1
            move(zx, zy + dy + step[0] % 2)
            read = xdrive.facing_and_pitch(caption())
            return read is not None and read[1] == pitch
        xdrive.poll("the pitch to reach %s" % pitch, reached, timeout=20)
        return rest()

    readings = [xdrive.poll("the start caption", lambda: rest() == START_CAPTION and
                            START_CAPTION, timeout=10)]
    readings.append(drive(-60, -18.0))
    readings.append(drive(+60, 18.0))
    return readings


def on_x11(s):
    x = s.x11 = xdrive.XServer()
    x.pointer_to(x.width - 1, x.height - 1)
    game = xdrive.Game(x, [s.args.program], xdrive.copy_data(s.args.data, x.tmp + "/work"))
    try:
        game.answer(game.wait_question(), yes=False)
        window = game.wait_main_window(GAME_SIZE)
        zero = window.zero_point()
        x.pointer_to(*zero)
        first = None
        xdrive.poll("the X11 start caption", lambda: window.caption() == START_CAPTION, 10)
        last = x.screenshot(s.shots + "/x11-first-view.png", window)
        for _ in range(100):
            time.sleep(0.05)
            first = x.screenshot(s.shots + "/x11-first-view.png", window)
            if last.changed_fraction(first, 8) == 0:
                break
            last = first
        readings = read_outs(x.pointer_to, window.caption, zero)
        x.press("Escape")
        game.wait_exit()
        return first, readings
    finally:
        game.close()
        x.close()
        s.x11 = None


def body(s):
    x11_first, x11_readings = on_x11(s)

    s.wayland()
    window = s.start_windowed()
    zero = s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    first = s.settled_shot("first-view")
    s.check((first.width, first.height) == (x11_first.width, x11_first.height),
            "both first views are %dx%d" % GAME_SIZE)
    share = changed_outside(x11_first, first, zero, CURSOR_BOX, 8)
    s.check(share <= SAME_BOUND, "the Wayland first view is the X11 one (%.5f of the pixels "
            "outside the pointer differ)" % share)

    readings = read_outs(s.compositor.pointer_to, window.caption, zero)
    s.check(readings == x11_readings, "the same pointer path reads the same on both: "
            "%r on Wayland, %r on X11" % (readings, x11_readings))

    # Right of the zero point the view turns right: the facing only falls.
    zx, zy = zero
    facings = []
    deadline = time.monotonic() + 20
    while (not facings or facings[-1] > 20) and time.monotonic() < deadline:
        s.compositor.pointer_to(zx + 11 + len(facings) % 2, zy)
        read = xdrive.facing_and_pitch(window.caption())
        if read:
            facings.append(read[0])
    s.check(facings and facings[-1] <= 20, "the view turns right (%r)" % facings[-1:])
    s.check(all(b <= a for a, b in zip(facings, facings[1:])),
            "the facing only falls while the pointer is right of the zero point: %r" % facings)
    s.compositor.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("first_view").run(body)
