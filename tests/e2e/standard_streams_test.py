#!/usr/bin/env python3
"""The real program started as launchers and services start programs: with
standard input, output and error closed (all three, or output and error
only), and with standard error a pipe whose reader has gone or one that
nobody reads. Each time the start-up question comes and takes its answer,
the window plays, a box waits without burning a core, a signal still ends
the program, and Esc (or the error box's OK) ends it with its own status,
never SIGPIPE's."""

import os
import signal
import subprocess
import tempfile
import time

from scenario import Scenario, xdrive

IDLE_WINDOW = 2.0   # seconds the question is watched for
IDLE_CPU = 0.25     # CPU seconds a waiting box may take in that time: a
                    # spinning thread takes most of the window, an idle one
                    # next to nothing, whatever the machine's speed


class Launched(xdrive.Game):
    """The program with its standard streams as a test arranges them:
    `closed` descriptors closed before it runs, `stderr` (a descriptor)
    as its standard error."""

    def __init__(self, server, argv, cwd, closed=(), stderr=None):
        self.server = server
        self.log = tempfile.TemporaryFile()

        def close_streams():
            for fd in closed:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.proc = subprocess.Popen(argv, cwd=cwd, env=server.env,
                                     stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=stderr if stderr is not None else self.log,
                                     preexec_fn=close_streams, start_new_session=True)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def launch(s, work=None, **streams):
    s.game = Launched(s.server, [s.args.program], work or s.workdir(), **streams)
    return s.game


def question_waits_idle(s, game, what):
    box = game.wait_question()
    before = cpu_seconds(game.proc.pid)
    time.sleep(IDLE_WINDOW)
    used = cpu_seconds(game.proc.pid) - before
    s.check(used < IDLE_CPU, "%s: the waiting question takes %.2f CPU seconds in %.0f s, "
            "not next to nothing" % (what, used, IDLE_WINDOW))
    return box


def plays_and_ends(s, what, **streams):
    game = launch(s, **streams)
    try:
        box = question_waits_idle(s, game, what)
        game.answer(box, yes=False)
        window = game.wait_main_window()
        s.rest_pointer(window)
        s.caption_becomes(window, "Quorvale - 25, -5.5")
        s.server.press("Escape")
        s.check_exit(True, "%s: Esc" % what)
    except xdrive.DriveError as e:
        s.fail("%s: %s (status %s)" % (what, e, game.proc.poll()))
    game.close()
    s.game = None


def signal_ends_question(s, what, **streams):
    game = launch(s, **streams)
    try:
        game.wait_question()
        game.proc.send_signal(signal.SIGTERM)
        status = game.wait_exit(timeout=10)
        s.check(status == 0, "%s: SIGTERM at the question ends with status 0, not %s" % (
            what, status))
    except xdrive.DriveError as e:
        s.fail("%s: %s (status %s)" % (what, e, game.proc.poll()))
    game.close()
    s.game = None


def error_box_ends_with_one(s, what, **streams):
    work = s.workdir()
    os.remove(os.path.join(work, "data", "world.txt"))
    game = launch(s, work=work, **streams)
    try:
        box = s.server.wait_window("the error box", xdrive.is_error_box, timeout=30)
        game.answer(box, yes=True)
        s.check_exit(False, "%s: OK in the error box" % what)
    except xdrive.DriveError as e:
        s.fail("%s: %s (status %s)" % (what, e, game.proc.poll()))
    game.close()
    s.game = None


def gone_reader():
    r, w = os.pipe()
    os.close(r)
    return w


def full_pipe():
    """A pipe full to the brim, its reader kept but never reading."""
    r, w = os.pipe()
    os.set_blocking(w, False)
    try:
        while os.write(w, b"x" * 65536):
            pass
    except BlockingIOError:
        pass
    os.set_blocking(w, True)
    return r, w


def body(s):
    s.x_server()
    for what, closed in (("0, 1 and 2 closed", (0, 1, 2)), ("1 and 2 closed", (1, 2))):
        plays_and_ends(s, what, closed=closed)
        signal_ends_question(s, what, closed=closed)
        error_box_ends_with_one(s, what, closed=closed)

    what = "standard error a pipe whose reader has gone"
    for run in (plays_and_ends, signal_ends_question, error_box_ends_with_one):
        w = gone_reader()
        run(s, what, stderr=w)
        os.close(w)

    what = "standard error a full pipe nobody reads"
    for run in (plays_and_ends, error_box_ends_with_one):
        r, w = full_pipe()
        run(s, what, stderr=w)
        os.close(w)
        os.close(r)


if __name__ == "__main__":
    Scenario("standard-streams").run(body)
