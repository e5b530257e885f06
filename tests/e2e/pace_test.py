#!/usr/bin/env python3
"""The pace on a display whose swap does not wait (Xvfb): one pass per
refresh. Left alone, the windowed game takes a small share of one core;
with the pointer 150 px right of the zero point (one degree a pass) for two
seconds, the facing falls by about 120 degrees at 60 Hz, not by hundreds."""

import os
import time

from scenario import Scenario, xdrive

# What an idle game may take of one core, measured over a few seconds of
# processor time (user and system, every thread). Paced, what is left is
# the software renderer drawing 60 passes a second: 20 to 45 % of a core on
# the machines this runs on, more the more threads Mesa starts. A loop that
# does not wait, or waits by spinning, takes a whole core or more.
IDLE_SHARE = 0.60
MEASURE_SECONDS = 2.0
# Degrees a pass per pixel right of the zero point, and the hold.
PIXELS_PER_DEGREE = 150
HOLD_SECONDS = 2.0
FALL_RANGE = (100.0, 140.0)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        # The name in parentheses may hold spaces; the fields after it are
        # fixed: utime and stime are the 12th and 13th from there.
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / float(os.sysconf("SC_CLK_TCK"))


def idle_share(game):
    pid = game.proc.pid
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(MEASURE_SECONDS)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return (c1 - c0) / (t1 - t0)


def read_facing(window, timeout=10.0):
    """The facing the caption shows."""
    return xdrive.poll("the facing in the caption",
                       lambda: xdrive.facing_and_pitch(window.caption()), timeout)[0]


def body(s):
    x = s.x_server()
    window = s.start_windowed()
    s.framed(window)

    # The pointer waits in a corner outside the window: nothing moves, the
    # game just draws. Two windows of measurement, the lower one counting,
    # so that a moment of load from elsewhere does not decide; a loop that
    # does not wait is far above the bound in both.
    time.sleep(0.5)
    shares = [idle_share(s.game) for _ in range(2)]
    s.check(min(shares) < IDLE_SHARE,
            "an idle windowed game takes under %d%% of one core (%s)"
            % (IDLE_SHARE * 100, ", ".join("%.0f%%" % (100 * v) for v in shares)))
    print("idle share of one core: %s" % ", ".join("%.1f%%" % (100 * v) for v in shares))

    # The caption is written as the pointer moves, so the pointer steps
    # between 150 and 151 px while held and each caption read in between
    # adds its step: a loop far off the pace might otherwise turn a whole
    # number of rounds and look right.
    s.rest_pointer(window)
    last = read_facing(window)
    zx, zy = window.zero_point()
    fall, step = 0.0, 0
    held_from = time.monotonic()
    while time.monotonic() - held_from < HOLD_SECONDS:
        x.pointer_to(zx + PIXELS_PER_DEGREE + step % 2, zy)
        step += 1
        read = xdrive.facing_and_pitch(window.caption())
        if read:
            fall += (last - read[0]) % 360.0
            last = read[0]
        time.sleep(0.02)
    s.rest_pointer(window)
    held = time.monotonic() - held_from
    time.sleep(0.3)
    end = read_facing(window)
    fall += (last - end) % 360.0
    print("fell %.1f degrees in %.2f s over %d steps" % (fall, held, step))
    # The hold ends with the step under way, a little after two seconds on
    # a busy machine; the range is for the hold as it was.
    low, high = (v * held / HOLD_SECONDS for v in FALL_RANGE)
    s.check(low <= fall <= high,
            "%.2f s 150 px right of the zero point turn the view by %.0f to %.0f degrees,"
            " not %.1f (%.0f passes a second)" % (held, low, high, fall, fall / held))
    s.check(held < HOLD_SECONDS + 1.0, "the hold lasted %.2f s, not two" % held)

    x.press("Escape")
    s.check_exit(True, "Esc")


if __name__ == "__main__":
    Scenario("pace").run(body)
