#!/usr/bin/env python3
"""An output at scale 2: the program draws at the output's own pixels, so
that the picture, windowed and fullscreen, is the one drawn at scale 1 at
twice the detail, not that one doubled. The surface tells the compositor
its buffer is at scale 2 (the protocol's own record, WAYLAND_DEBUG); the
picture shrunk to the scale-1 size agrees with the scale-1 picture; and it
holds detail that a picture drawn at half the size and doubled has not."""

import os
import re
import subprocess

from wayland_scenario import GAME_SIZE, OUTPUT_SIZE, Scenario, xdrive

SCALE = 2
# Shrunk and compared with the scale-1 picture: the share of pixels that
# may differ, at the edges of what is drawn (texture filtering and the
# title's outline are rasterised anew at the finer grid).
AGREES = 0.06
# The share of pixels a doubled picture, shrunk and doubled again, keeps
# to within the level threshold: all of them but for noise. A picture with
# detail of its own at every pixel loses far more.
DETAIL = 0.02


def resized(picture, percent, filter_name, label):
    path = os.path.join(os.path.dirname(picture.path), label + ".png")
    subprocess.run(["convert", picture.path, "-filter", filter_name, "-resize", percent, path],
                   check=True, timeout=30)
    return xdrive.Picture.load(path)


def window_buffer_scales(log):
    """The buffer scales the trace sets on the game window's surface: the
    one made the xdg surface whose toplevel is given the app id quorvale
    (the box, zenity, traces into the same log, with its own surfaces)."""
    lines = log.splitlines()

    def last_before(end, pattern):
        for i in range(end - 1, -1, -1):
            m = re.search(pattern, lines[i])
            if m:
                return i, m
        return None, None

    named, m = last_before(len(lines), r'xdg_toplevel@(\d+)\.set_app_id\("quorvale"\)')
    if m is None:
        return set()
    i, m = last_before(named, r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@%s\)"
                       % m.group(1))
    if m is None:
        return set()
    i, m = last_before(i, r"get_xdg_surface\(new id xdg_surface@%s, wl_surface@(\d+)\)"
                       % m.group(1))
    if m is None:
        return set()
    surface = m.group(1)
    made, _ = last_before(i, r"create_surface\(new id wl_surface@%s\)" % surface)
    return set(re.findall(r"wl_surface@%s\.set_buffer_scale\((\d+)\)" % surface,
                          "\n".join(lines[made or 0:])))


def picture_at_scale(s, scale, fullscreen, label):
    s.wayland(scale=scale)
    game = s.start(env={"WAYLAND_DEBUG": "client"} if scale > 1 else None)
    s.answer(game.wait_question(), yes=fullscreen)
    s.compositor.pointer_to(OUTPUT_SIZE[0] / 2, OUTPUT_SIZE[1] / 2)
    window = game.wait_main_window(GAME_SIZE)
    s.check(window.fullscreen == fullscreen, "%s: the window is %s (%r)" % (
        label, "fullscreen" if fullscreen else "windowed", window))
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    picture = s.settled_shot(label)
    out = game.output() if scale > 1 else ""
    s.compositor.press("Escape")
    s.check_exit(True, "%s: Esc" % label)
    return picture, out


def compare(s, fullscreen):
    kind = "fullscreen" if fullscreen else "windowed"
    plain, _ = picture_at_scale(s, 1, fullscreen, kind + "-scale1")
    sharp, log = picture_at_scale(s, SCALE, fullscreen, kind + "-scale2")
    s.check((sharp.width, sharp.height) == (OUTPUT_SIZE[0] * SCALE, OUTPUT_SIZE[1] * SCALE),
            "%s: the scale-2 output is shot at its own pixels (%dx%d)" % (
                kind, sharp.width, sharp.height))
    scales = window_buffer_scales(log)
    s.check(str(SCALE) in scales,
            "%s: the window's buffer is at scale %d (scales set: %r)" % (kind, SCALE, scales))
    shrunk = resized(sharp, "50%", "box", kind + "-scale2-shrunk")
    share = plain.changed_fraction(shrunk)
    s.check(share <= AGREES, "%s: shrunk, the scale-2 picture is the scale-1 one "
            "(%.4f of the pixels differ)" % (kind, share))
    doubled = resized(shrunk, "200%", "point", kind + "-scale2-redoubled")
    detail = sharp.changed_fraction(doubled)
    s.check(detail > DETAIL, "%s: the scale-2 picture has detail of its own, not a doubled "
            "one's (%.4f of the pixels beyond the shrunk picture)" % (kind, detail))


def body(s):
    compare(s, fullscreen=False)
    compare(s, fullscreen=True)


if __name__ == "__main__":
    Scenario("hidpi").run(body)
