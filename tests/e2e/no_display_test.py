#!/usr/bin/env python3
"""No display, or a display without GL: the program says so plainly and
ends by itself, never hanging and never by a signal. With no X server to
reach there is nothing to draw a box on, so the message goes to standard
error and the status is 1; an X server without GLX is reached, so the
window set-up's own error box says what failed, and the status is 1."""

import os
import subprocess
import tempfile

from scenario import Scenario, xdrive

TIMEOUT = 30


def unused_display():
    for n in range(4100, 4400):
        if not (os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n)):
            return ":%d" % n
    raise xdrive.DriveError("no free display number")


def run_without_display(s, what, env_changes, names):
    env = dict(os.environ)
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(key, None)
    env.update(env_changes)
    work = xdrive.copy_data(s.args.data, tempfile.mkdtemp(prefix="quorvale-nodisplay-"))
    try:
        done = subprocess.run([s.args.program], cwd=work, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        s.fail("%s: the program still runs after %d s" % (what, TIMEOUT))
        return None
    finally:
        subprocess.run(["rm", "-rf", work])
    s.check(done.returncode == 1, "%s: status 1, not %s" % (what, done.returncode))
    s.check(done.stderr.startswith("Quorvale: cannot open a display"),
            "%s: a plain message on standard error, not %r" % (what, done.stderr))
    s.check(names in done.stderr, "%s: the message names %s: %r" % (what, names, done.stderr))
    return done


def x_server_without_glx():
    """A private X server like the scenarios' own, with its GLX extension
    switched off."""
    server = xdrive.XServer.__new__(xdrive.XServer)
    server.width, server.height = 1024, 768
    server.tmp = tempfile.mkdtemp(prefix="quorvale-x-")
    server.window_manager = False
    read_fd, write_fd = os.pipe()
    server.procs = [subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24",
         "-nolisten", "tcp", "-noreset", "-extension", "GLX"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        start_new_session=True)]
    os.close(write_fd)
    with os.fdopen(read_fd, "rb") as pipe:
        number = pipe.readline().decode().strip()
    if not number:
        server.close()
        raise xdrive.DriveError("Xvfb without GLX did not start")
    server.display = ":" + number
    server.env = dict(os.environ)
    server.env["DISPLAY"] = server.display
    for key in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        server.env.pop(key, None)
    server.env["HOME"] = server.tmp
    server.x = xdrive.Xlib(server.display)
    return server


def no_glx(s):
    s.server = server = x_server_without_glx()
    game = s.start()
    game.answer(game.wait_question(), yes=False)
    box = server.wait_window("the window set-up's error box",
                             lambda w: w.name == "ERROR", timeout=TIMEOUT)
    s.shot("no-glx", box)
    s.check(not server.viewable(lambda w: w.is_game), "no main window stays open beside it")
    game.answer(box, yes=True)
    try:
        status = game.wait_exit(timeout=TIMEOUT)
    except xdrive.DriveError as e:
        s.fail("without GLX: %s" % e)
        return
    # A signal shows as a negative status; a window that could not be
    # opened is a failure, so not 0 either.
    s.check(status is not None and status > 0,
            "without GLX the program ends by itself with a failure status, not %s" % status)


def body(s):
    x = unused_display()
    run_without_display(s, "DISPLAY naming no X server", {"DISPLAY": x}, "the X server " + x)
    # A runtime folder of its own, as a session has, where no compositor is.
    runtime = tempfile.mkdtemp(prefix="quorvale-runtime-")
    try:
        run_without_display(s, "WAYLAND_DISPLAY naming no compositor",
                            {"WAYLAND_DISPLAY": "quorvale-no-compositor",
                             "XDG_RUNTIME_DIR": runtime},
                            "the Wayland compositor quorvale-no-compositor")
    finally:
        os.rmdir(runtime)
    run_without_display(s, "no display named at all", {}, "DISPLAY nor WAYLAND_DISPLAY")
    no_glx(s)


if __name__ == "__main__":
    Scenario("no-display").run(body)
