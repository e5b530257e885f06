"""Drives the real Quorvale program on a private X server, as a user would.

Used by the end-to-end tests and by the headless tour of scripts/run. It
needs only Python's standard library and the X tools the project's test
dependencies install: Xvfb, xdotool, xwininfo, xprop, ImageMagick and
(optionally) openbox. libX11 is reached through ctypes for the two things
the command-line tools cannot do: hold a pointer grab and ask a window to
close the way a window manager's close button does.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class DriveError(AssertionError):
    """Something the program should have done did not happen in time."""


def poll(what, probe, timeout=20.0, interval=0.02):
    """Calls probe until it returns something truthy; raises after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DriveError("timed out waiting for " + what)
        time.sleep(interval)


# ---- the X server -----------------------------------------------------------


class XServer:
    """A private Xvfb on a display number the server picks itself, so that any
    number of these can run side by side; optionally with openbox on it."""

    def __init__(self, width=1024, height=768, window_manager=False, font_path=None):
        """font_path: the server's font path (-fp), where the default will not do."""
        self.width, self.height = width, height
        self.tmp = tempfile.mkdtemp(prefix="quorvale-x-")
        self.procs = []
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"] +
            (["-fp", font_path] if font_path else []),
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_fd)
        self.procs.append(xvfb)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.close()
            raise DriveError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ)
        self.env["DISPLAY"] = self.display
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.env["HOME"] = self.tmp  # no user settings of any tool leak in
        self.x = Xlib(self.display)
        if window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                  stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL,
                                  start_new_session=True)
            self.procs.append(wm)
            poll("openbox to manage the screen",
                 lambda: "window id" in self.run(
                     ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False))
        self.window_manager = window_manager

    def close(self):
        if getattr(self, "x", None):
            self.x.close()
            self.x = None
        for proc in reversed(self.procs):
            stop(proc)
        self.procs = []
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, argv, check=True):
        done = subprocess.run(argv, env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=30)
        if check and done.returncode != 0:
            raise DriveError("%s failed: %s" % (" ".join(argv), done.stderr.strip()))
        return done.stdout

    # ---- windows ----

    _TREE_LINE = re.compile(
        r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+'
        r'(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)\s*$')

    def windows(self):
        """Every window of the server, mapped or not, as Window records."""
        # A window that goes away while the tree is walked makes xwininfo
        # fail; the next walk sees a settled tree.
        def walk():
            done = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True, timeout=30)
            return done.stdout if done.returncode == 0 else None
        tree = poll("a readable window tree", walk, timeout=10)
        found = []
        for line in tree.splitlines():
            m = self._TREE_LINE.match(line)
            if not m:
                continue
            wid, name, klass, w, h, _, _, ax, ay = m.groups()
            found.append(Window(self, int(wid, 16), name, klass, int(w), int(h),
                                int(ax), int(ay)))
        return found

    def viewable(self, match):
        """The mapped windows for which match(window) holds."""
        return [w for w in self.windows() if match(w) and w.is_viewable()]

    def wait_window(self, what, match, timeout=20.0):
        return poll(what, lambda: (self.viewable(match) or [None])[0], timeout)

    def wait_gone(self, what, match, timeout=20.0):
        poll(what, lambda: not self.viewable(match), timeout)

    # ---- input ----

    def pointer_to(self, x, y):
        self.run(["xdotool", "mousemove", str(int(round(x))), str(int(round(y)))])

    def key_down(self, key):
        self.run(["xdotool", "keydown", key])

    def key_up(self, key):
        self.run(["xdotool", "keyup", key])

    def press(self, key, hold=0.15):
        """One press the program's loop is sure to see: the key stays down for
        many frames, since a press and release within one event pump would
        not count."""
        self.key_down(key)
        time.sleep(hold)
        self.key_up(key)

    def screenshot(self, path, window="root"):
        wid = window if isinstance(window, str) else hex(window.id)
        self.run(["import", "-window", wid, "png:" + path])
        return Picture.load(path)


class Window:
    def __init__(self, server, wid, name, klass, w, h, x, y):
        self.server, self.id, self.name, self.klass = server, wid, name, klass
        self.width, self.height, self.x, self.y = w, h, x, y

    def __repr__(self):
        return "<window %#x %r %dx%d+%d+%d>" % (self.id, self.name, self.width,
                                                self.height, self.x, self.y)

    @property
    def is_game(self):
        """The main window: the program's own class and a "Quorvale" caption.
        (Message boxes carry no class.)"""
        return (self.name or "").startswith("Quorvale") and "quorvale" in self.klass

    def info(self):
        out = self.server.run(["xwininfo", "-id", hex(self.id)], check=False)
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s+(.*)$", out, re.M))
        return fields

    def is_viewable(self):
        return self.info().get("Map State") == "IsViewable"

    def refresh(self):
        """The same window as the server sees it now (caption, place, size)."""
        for w in self.server.windows():
            if w.id == self.id:
                return w
        return None

    def caption(self):
        out = self.server.run(["xprop", "-id", hex(self.id), "WM_NAME"], check=False)
        m = re.search(r'= "(.*)"', out)
        return m.group(1) if m else None

    def frame_extents(self):
        """left, right, top, bottom of the window manager's frame (0s without)."""
        out = self.server.run(["xprop", "-id", hex(self.id), "_NET_FRAME_EXTENTS"],
                              check=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)

    def zero_point(self):
        """Where the pointer rests at the program's zero point: half the outer
        size (frame included) from the top-left corner of the client area."""
        w = self.refresh() or self
        left, right, top, bottom = self.frame_extents()
        return (w.x + (w.width + left + right) / 2.0,
                w.y + (w.height + top + bottom) / 2.0)

    def close_button(self):
        """What a click on the frame's close button does: with a window manager
        it is asked to close the window; on a bare server the window gets
        the WM_DELETE_WINDOW message a manager would send."""
        if self.server.window_manager:
            self.server.x.request_close(self.id)
        else:
            self.server.x.delete_window(self.id)


# ---- libX11, for a pointer grab and the close request ------------------------


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class Xlib:
    CLIENT_MESSAGE = 33
    NO_EVENT_MASK = 0
    SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # redirect and notify
    GRAB_ASYNC = 1
    GRAB_SUCCESS = 0

    def __init__(self, display):
        path = ctypes.util.find_library("X11") or "libX11.so.6"
        self.lib = ctypes.CDLL(path)
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.POINTER(_XEvent)]
        self.lib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_uint, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        self.lib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise DriveError("cannot open display " + display)
        self.root = self.lib.XDefaultRootWindow(self.dpy)

    def close(self):
        if self.dpy:
            self.lib.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        return self.lib.XInternAtom(self.dpy, name.encode(), 0)

    def _client_message(self, window, message_type, data, to, mask):
        ev = _XEvent()
        ev.xclient.type = self.CLIENT_MESSAGE
        ev.xclient.window = window
        ev.xclient.message_type = message_type
        ev.xclient.format = 32
        for i, v in enumerate(data):
            ev.xclient.data[i] = v
        self.lib.XSendEvent(self.dpy, to, 0, mask, ctypes.byref(ev))
        self.lib.XSync(self.dpy, 0)

    def delete_window(self, window):
        self._client_message(window, self.atom("WM_PROTOCOLS"),
                             [self.atom("WM_DELETE_WINDOW"), 0], window,
                             self.NO_EVENT_MASK)

    def request_close(self, window):
        # _NET_CLOSE_WINDOW: timestamp 0, source 2 (a pager or the user).
        self._client_message(window, self.atom("_NET_CLOSE_WINDOW"), [0, 2],
                             self.root, self.SUBSTRUCTURE_MASKS)

    def _xtest(self):
        if getattr(self, "_xtst", None) is None:
            self._xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
            self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                     ctypes.c_int, ctypes.c_ulong]
            self.lib.XStringToKeysym.restype = ctypes.c_ulong
            self.lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
            self.lib.XKeysymToKeycode.restype = ctypes.c_ubyte
            self.lib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        return self._xtst

    def hold_key(self, name, seconds):
        """Holds a key for a measured time; quicker and steadier than two
        runs of xdotool, for walks whose length is set by the hold."""
        xtst = self._xtest()
        code = self.lib.XKeysymToKeycode(self.dpy, self.lib.XStringToKeysym(name.encode()))
        if not code:
            raise DriveError("no key " + name)
        xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        self.lib.XSync(self.dpy, 0)
        time.sleep(seconds)
        xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.lib.XSync(self.dpy, 0)

    def grab_pointer(self):
        """While held, pointer crossings and motion reach no other client."""
        status = poll("a pointer grab", lambda: self.lib.XGrabPointer(
            self.dpy, self.root, 0, 0, self.GRAB_ASYNC, self.GRAB_ASYNC, 0, 0, 0)
            == self.GRAB_SUCCESS or None, timeout=5)
        self.lib.XSync(self.dpy, 0)
        return status

    def ungrab_pointer(self):
        self.lib.XUngrabPointer(self.dpy, 0)
        self.lib.XSync(self.dpy, 0)


# ---- the program --------------------------------------------------------------


def stop(proc, grace=2.0):
    """Ends a process this module started, with its whole group."""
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


# ---- pictures -------------------------------------------------------------------


class Picture:
    """An RGB screenshot, decoded through ImageMagick into plain bytes."""

    def __init__(self, width, height, data, path=None):
        self.width, self.height, self.data, self.path = width, height, data, path

    @classmethod
    def load(cls, path):
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"],
                             stdout=subprocess.PIPE, check=True, timeout=30).stdout
        # P6 <w> <h> <max>\n<bytes>
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not m:
            raise DriveError("not a picture: " + path)
        w, h = int(m.group(1)), int(m.group(2))
        return cls(w, h, ppm[m.end():m.end() + 3 * w * h], path)

    def pixels(self):
        d = self.data
        for i in range(0, len(d), 3):
            yield d[i], d[i + 1], d[i + 2]

    def fraction(self, test):
        n = sum(1 for p in self.pixels() if test(*p))
        return n / float(self.width * self.height)

    def centroid_x(self, test):
        """Mean x of the pixels that pass test, or None when there are none."""
        total = count = 0
        for i, p in enumerate(self.pixels()):
            if test(*p):
                total += i % self.width
                count += 1
        return total / count if count else None

    def changed_fraction(self, other, threshold=40):
        """The share of pixels whose colour differs by more than threshold in
        some channel; pictures of different sizes differ everywhere."""
        if (self.width, self.height) != (other.width, other.height):
            return 1.0
        a, b = self.data, other.data
        changed = 0
        for i in range(0, len(a), 3):
            if (abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold
                    or abs(a[i + 2] - b[i + 2]) > threshold):
                changed += 1
        return changed / float(self.width * self.height)


# What the shipped pictures look like on screen: the title's violet glow has
# far more blue than green, which neither the bricks, the floor nor the white
# sky have; the bricks and the floor are strongly red.
def is_title(r, g, b):
    return b > g + 40 and r > g + 20


def is_world(r, g, b):
    return r > g + 50 and r > b + 50


def is_sky(r, g, b):
    return r > 245 and g > 245 and b > 245


CAPTION = re.compile(r"^Quorvale - (-?[0-9]+(?:\.[0-9]+)?), (-?[0-9]+(?:\.[0-9]+)?)$")


def facing_and_pitch(caption):
    """The two numbers of the caption read-out, or None for another caption."""
    m = CAPTION.match(caption or "")
    return (float(m.group(1)), float(m.group(2))) if m else None
