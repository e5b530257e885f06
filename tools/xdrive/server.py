"""The X server: a private Xvfb (optionally with openbox), its windows, and
input to it from xdotool."""

import os
import re
import shutil
import subprocess
import tempfile
import time

from xdrive.pictures import Picture
from xdrive.program import stop
from xdrive.waiting import DriveError, poll
from xdrive.xlib import Xlib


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
        self.env["FONTCONFIG_FILE"] = self._font_config()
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

    def _font_config(self):
        """Fontconfig that finds a folder's cache out of date scans the folder
        again and, run as root, writes the new cache into the system's. A
        program scanning with its memory or descriptors spent (as tests make
        it) finds no fonts there, and every program on the machine would then
        find none. So a cache folder of this server's own comes first, where
        fontconfig writes; the system's caches are still read."""
        folder = os.path.join(self.tmp, "font-cache")
        os.makedirs(folder, exist_ok=True)
        conf = os.path.join(self.tmp, "fonts.conf")
        with open(conf, "w") as f:
            f.write('<?xml version="1.0"?>\n'
                    '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                    "<fontconfig>\n  <cachedir>%s</cachedir>\n"
                    "  <include>/etc/fonts/fonts.conf</include>\n</fontconfig>\n" % folder)
        return conf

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
