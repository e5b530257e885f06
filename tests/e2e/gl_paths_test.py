#!/usr/bin/env python3
"""The GL window through each way the X11 host can reach GL: EGL (what it
takes where the driver offers it), GLX when the environment asks for it,
and GLX again when no EGL driver can be found. Each shows the same first
view to the pixel, windowed and after F1 in fullscreen, and which library
drew it is read from the process's own mappings."""

import os
import tempfile

from scenario import GAME_SIZE, Scenario, needs

START_CAPTION = "Quorvale - 25, -5.5"
EGL_DRIVER = "libEGL_mesa.so"
GLX_DRIVER = "libGLX_mesa.so"
MESA_EGL_VENDOR = "/usr/share/glvnd/egl_vendor.d/50_mesa.json"


def mapped(pid):
    try:
        with open("/proc/%d/maps" % pid) as maps:
            return maps.read()
    except OSError:
        return ""


def pictures(s, label, env, expect_egl):
    """The windowed first view and the fullscreen one after F1, started
    with `env` added; checks which GL driver library the process holds."""
    s.server.pointer_to(s.server.width - 1, s.server.height - 1)
    game = s.start(env=dict(s.server.env, **env))
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.framed(window)
    s.rest_pointer(window)
    s.caption_becomes(window, START_CAPTION)
    windowed = s.settled_shot(label + "-windowed", window)
    s.check_world_and_title(windowed, label + ": the first picture")
    maps = mapped(game.proc.pid)
    drivers = (EGL_DRIVER in maps, GLX_DRIVER in maps)
    s.check(drivers == ((True, False) if expect_egl else (False, True)),
            "%s: drawn through %s (EGL driver mapped %s, GLX driver mapped %s)"
            % (label, "EGL" if expect_egl else "GLX", drivers[0], drivers[1]))

    x = s.server
    full = s.toggle_window((x.width, x.height))
    s.caption_becomes(full, START_CAPTION)
    fullscreen = s.settled_shot(label + "-fullscreen", full)
    s.check_world_and_title(fullscreen, label + ": the fullscreen picture")
    x.press("Escape")
    s.check_exit(True, "Esc in " + label)
    return windowed, fullscreen


def same(s, a, b, what):
    s.check((a.width, a.height) == (b.width, b.height) and a.data == b.data,
            "%s: the same pixels (%.5f of them differ by more than one level)"
            % (what, a.changed_fraction(b, 1)))


def body(s):
    needs(os.path.exists(MESA_EGL_VENDOR), "Mesa's EGL driver (libegl-mesa0)")
    s.x_server()
    no_vendor = os.path.join(tempfile.mkdtemp(prefix="quorvale-egl-"), "none.json")
    cases = [
        ("egl", {}, True),
        ("glx-asked", {"SDL_VIDEO_X11_FORCE_EGL": "0"}, False),
        ("egl-not-offered", {"__EGL_VENDOR_LIBRARY_FILENAMES": no_vendor}, False),
    ]
    shots = [(label,) + pictures(s, label, env, egl) for label, env, egl in cases]
    first = shots[0]
    for other in shots[1:]:
        same(s, first[1], other[1], "%s and %s windowed" % (first[0], other[0]))
        same(s, first[2], other[2], "%s and %s fullscreen" % (first[0], other[0]))


if __name__ == "__main__":
    Scenario("gl-paths").run(body)
