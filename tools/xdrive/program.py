"""The program: starting it, answering its boxes, finding its window,
ending it."""

import os
import shutil
import signal
import subprocess
import tempfile

from xdrive.waiting import DriveError


def stop(proc, grace=2.0):
    """Ends a process the driver started, with its whole group."""
    if proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=grace)
    except (subprocess.TimeoutExpired, ProcessLookupError, PermissionError):
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait(timeout=10)


def child_pids(pid):
    """The processes `pid` has started and not yet reaped (a box's, say)."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def gone(pid):
    """True once `pid` has ended: no longer there, or a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def copy_data(data_dir, workdir):
    """A working folder holding data/ as the program expects it."""
    os.makedirs(workdir, exist_ok=True)
    shutil.copytree(data_dir, os.path.join(workdir, "data"))
    return workdir


def is_error_box(w):
    """The program's error boxes carry the product name as their title and,
    unlike the main window, no window class."""
    return w.name == "Quorvale" and not w.is_game


class Process:
    """A program started by spawn(argv, ...) with its output kept in a file
    of its own; close() ends it with its whole group."""

    def __init__(self, spawn, argv, **kw):
        self.log = tempfile.TemporaryFile()
        self.proc = spawn(argv, stdout=self.log, stderr=subprocess.STDOUT, **kw)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def close(self):
        stop(self.proc)
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def wait_exit(self, timeout=20.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DriveError("the program did not end") from None

    def running(self):
        return self.proc.poll() is None


class Game(Process):
    """The program, started from a working folder on a given X server."""

    QUESTION = "Start FullScreen?"

    def __init__(self, server, argv, cwd, env=None):
        self.server = server
        super().__init__(subprocess.Popen, argv, cwd=cwd, env=env or server.env,
                         start_new_session=True)

    def wait_question(self, timeout=30.0):
        return self.server.wait_window(
            "the start-up question", lambda w: w.name == self.QUESTION, timeout)

    def answer(self, box, yes):
        """Answers a message box from the keyboard: Return presses the default
        button (Yes), Escape presses No."""
        # On a loaded machine a box can be mapped a moment before it takes
        # keys; a press that found it deaf is made again, as a user would.
        for attempt in range(3):
            self.server.run(["xdotool", "windowfocus", hex(box.id)], check=False)
            self.server.run(["xdotool", "key", "Return" if yes else "Escape"])
            try:
                # The server may give the next box the same id at once
                # (each box is its own client), so the title tells them apart.
                self.server.wait_gone("the message box to close",
                                      lambda w: w.id == box.id and w.name == box.name,
                                      timeout=10.0)
                return
            except DriveError:
                if attempt == 2:
                    raise

    def wait_main_window(self, size=None, timeout=30.0):
        """The shown main window; with size, only once it has that client size."""
        def match(w):
            return w.is_game and (size is None or (w.width, w.height) == size)
        try:
            return self.server.wait_window("the main window" + (
                " at %dx%d" % size if size else ""), match, timeout)
        except DriveError:
            shown = [w for w in self.server.windows() if w.is_game]
            raise DriveError("no main window%s; game windows: %r; output: %s" % (
                " at %dx%d" % size if size else "", shown, self.output())) from None
