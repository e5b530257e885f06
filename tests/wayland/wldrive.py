"""Drives the real Quorvale program on a private headless sway, as a user
would: the Wayland counterpart of tools/xdrive/.

sway will not run as root, so the compositor, the program and every
client of the compositor (the input driver, grim, swaymsg) run as the user
that scripts/wayland-user names, in a runtime folder of their own. Input
goes through one virtual keyboard and one virtual pointer (the tier's
quorvale-wl-input), kept for the whole test; windows, their captions and
places come from sway's tree; pictures from grim.
"""

import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import xdrive  # noqa: E402
from xdrive import DriveError, Picture, poll, stop  # noqa: E402,F401

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# What every client of the compositor is given, and nothing of the caller's
# desktop: no DISPLAY (so nothing falls back to X), no session bus.
BASE_ENV = {
    "PATH": "/usr/local/bin:/usr/bin:/bin",
    "LANG": "C.UTF-8",
    # GTK (zenity, for the boxes) otherwise waits for an accessibility bus
    # that this session does not have.
    "NO_AT_BRIDGE": "1",
}


class User:
    """The unprivileged user the tier runs as, from scripts/wayland-user."""

    def __init__(self):
        name = subprocess.run([os.path.join(ROOT, "scripts", "wayland-user")], check=True,
                              stdout=subprocess.PIPE, text=True, timeout=60).stdout.strip()
        entry = pwd.getpwnam(name)
        self.name, self.uid, self.gid = name, entry.pw_uid, entry.pw_gid
        self.switch = os.getuid() != self.uid

    def owns(self, path):
        """Hands a folder and all it holds to the user."""
        if not self.switch:
            return
        for folder, dirs, files in os.walk(path):
            os.chown(folder, self.uid, self.gid)
            for name in dirs + files:
                os.chown(os.path.join(folder, name), self.uid, self.gid, follow_symlinks=False)

    def popen(self, argv, **kw):
        """Starts argv as the user, in a process group of its own."""
        return subprocess.Popen(argv, start_new_session=True, preexec_fn=self._as_user, **kw)

    def _as_user(self):
        if self.switch:  # in the child, before exec
            os.setgroups([])
            os.setgid(self.gid)
            os.setuid(self.uid)


# The reaper's whole program: it reads "group N" and "folder PATH" lines,
# and when its input ends (the test has gone, however it went) ends every
# process group and removes every folder it was given; "done" first means
# the test has done so itself.
_REAPER = """
import os, shutil, signal, sys
groups, folders = [], []
for line in sys.stdin:
    kind, _, value = line.rstrip("\\n").partition(" ")
    if kind == "done":
        sys.exit(0)
    (groups if kind == "group" else folders).append(value)
for group in groups:
    try:
        os.killpg(int(group), signal.SIGKILL)
    except OSError:
        pass
for folder in folders:
    shutil.rmtree(folder, ignore_errors=True)
"""


class Reaper:
    """Ends what a test started should the test itself be killed (a ctest
    timeout): a parent-death signal cannot be had across the change of
    user, so a process of the tester's own waits on a pipe instead."""

    def __init__(self):
        self.proc = subprocess.Popen([sys.executable, "-c", _REAPER], stdin=subprocess.PIPE,
                                     text=True, start_new_session=True)

    def _say(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def watch(self, proc):
        self._say("group %d" % proc.pid)
        return proc

    def remove(self, folder):
        self._say("folder " + folder)

    def close(self):
        try:
            self.proc.stdin.write("done\n")
            self.proc.stdin.close()
        except OSError:
            pass
        self.proc.wait(timeout=10)


SWAY_CONFIG = """\
output HEADLESS-1 mode {mode_width}x{mode_height} position 0 0 scale {scale}
default_border none
default_floating_border none
gaps inner 0
focus_follows_mouse no
xwayland disable
"""


class Compositor:
    """A headless sway of its own, one output of width x height, with a
    virtual keyboard and pointer on its seat. close() ends all of it. At a
    `scale` above 1 the output has that many pixels to each of the
    width x height units its windows and the pointer are placed in."""

    def __init__(self, width, height, input_driver, scale=1):
        self.width, self.height, self.scale = width, height, scale
        self.user = User()
        self.tmp = tempfile.mkdtemp(prefix="quorvale-wl-")
        os.chmod(self.tmp, 0o755)
        self.runtime = os.path.join(self.tmp, "runtime")
        self.home = os.path.join(self.tmp, "home")
        for folder in (self.runtime, self.home):
            os.makedirs(folder, mode=0o700)
        config = os.path.join(self.tmp, "sway.config")
        with open(config, "w") as f:
            f.write(SWAY_CONFIG.format(mode_width=width * scale, mode_height=height * scale,
                                       scale=scale))
        # The tier's own programs are copied where the user may run them,
        # wherever the build folder lies.
        self.bin = os.path.join(self.tmp, "bin")
        os.makedirs(self.bin)
        driver = shutil.copy(input_driver, self.bin)
        self.user.owns(self.tmp)

        self.env = dict(BASE_ENV, HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        self.log = tempfile.TemporaryFile()
        self.reaper = Reaper()
        self.reaper.remove(self.tmp)
        self.procs = []
        self.driver = None
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
                        WLR_LIBINPUT_NO_DEVICES="1")
        try:
            self.sway = self.spawn(["sway", "--config", config], env=sway_env,
                                   stdout=self.log, stderr=subprocess.STDOUT, cwd=self.tmp)
            self.procs.append(self.sway)
            socket, ipc = poll("sway to open its sockets", self._sockets, timeout=30)
            self.env["WAYLAND_DISPLAY"] = socket
            self.env["SWAYSOCK"] = ipc
            poll("sway to show its output", lambda: self.outputs(), timeout=30)
            self.driver = self.spawn([driver, str(width), str(height)], env=self.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log, text=True, bufsize=1)
            self.procs.append(self.driver)
            ready = self.driver.stdout.readline().strip()
            if ready != "ready":
                raise DriveError("the input driver did not start (%r)" % ready)
        except BaseException as e:
            said = self.output().strip()[-2000:]
            self.close()
            raise DriveError("the compositor could not start: %s%s" % (
                e, "\n" + said if said else "")) from None

    def spawn(self, argv, **kw):
        """Starts argv as the tier's user; it ends with the compositor at the
        latest, or with the test should the test be killed."""
        return self.reaper.watch(self.user.popen(argv, **kw))

    def _sockets(self):
        if self.sway.poll() is not None:
            raise DriveError("sway ended with status %s" % self.sway.returncode)
        names = os.listdir(self.runtime)
        socket = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        return socket and ipc and (socket[0], os.path.join(self.runtime, ipc[0]))

    def output(self):
        """What sway and the input driver said."""
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def alive(self):
        return self.sway.poll() is None

    def close(self):
        if self.driver is not None and self.driver.poll() is None:
            try:
                self.driver.stdin.close()
                self.driver.wait(timeout=5)
            except (OSError, subprocess.TimeoutExpired):
                pass
        for proc in reversed(self.procs):
            stop(proc)
        self.procs = []
        self.reaper.close()
        self.log.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- clients ----

    def run(self, argv, check=True, text=True, timeout=30):
        proc = self.spawn(argv, env=self.env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=text, cwd=self.tmp)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop(proc)
            raise DriveError("%s did not finish" % argv[0]) from None
        if check and proc.returncode != 0:
            raise DriveError("%s failed: %s" % (" ".join(argv), err if text else err.decode()))
        return out

    def swaymsg(self, kind):
        return json.loads(self.run(["swaymsg", "--raw", "-t", kind]))

    def outputs(self):
        return [o for o in self.swaymsg("get_outputs") if o.get("active")]

    def window_events(self):
        """sway's window events from now on (see WindowEvents)."""
        return WindowEvents(self)

    # ---- windows ----

    def windows(self):
        """Every client window sway shows or keeps, tiled or floating."""
        found = []

        def walk(node, workspace):
            if node.get("type") == "workspace":
                workspace = node.get("name")
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                found.append(View(self, node))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child, workspace)
        walk(self.swaymsg("get_tree"), None)
        return found

    def wait_window(self, what, match, timeout=20.0):
        return poll(what, lambda: next((w for w in self.windows() if match(w)), None), timeout)

    def wait_gone(self, what, match, timeout=20.0):
        poll(what, lambda: not any(match(w) for w in self.windows()), timeout)

    # ---- input ----

    def _drive(self, line):
        if self.driver.poll() is not None:
            raise DriveError("the input driver has ended")
        self.driver.stdin.write(line + "\n")
        self.driver.stdin.flush()
        answer = self.driver.stdout.readline().strip()
        if answer != "ok":
            raise DriveError("input %r: %s" % (line, answer or "no answer"))

    def pointer_to(self, x, y):
        x = min(max(int(round(x)), 0), self.width - 1)
        y = min(max(int(round(y)), 0), self.height - 1)
        self._drive("move %d %d" % (x, y))

    def key_down(self, key):
        self._drive("key %s down" % key)

    def key_up(self, key):
        self._drive("key %s up" % key)

    def press(self, key, hold=0.15):
        """One press the program's loop is sure to see (see xdrive)."""
        self.key_down(key)
        time.sleep(hold)
        self.key_up(key)

    def click(self, x, y, button="left"):
        self.pointer_to(x, y)
        self._drive("button %s down" % button)
        time.sleep(0.05)
        self._drive("button %s up" % button)

    # ---- pictures ----

    def screenshot(self, path, rect=None):
        """The output (or x, y, width, height of it) through grim, without
        the pointer."""
        argv = ["grim", "-t", "png"]
        if rect is not None:
            argv += ["-g", "%d,%d %dx%d" % tuple(rect)]
        png = self.run(argv + ["-"], text=False)
        with open(path, "wb") as f:
            f.write(png)
        return Picture.load(path)


class WindowEvents:
    """sway's window events, as they come, from a subscription of its own:
    windows made and gone between two looks at the tree are counted too."""

    def __init__(self, compositor):
        self.events = []
        self._lock = threading.Lock()
        self.proc = compositor.spawn(["swaymsg", "-m", "-r", "-t", "subscribe", '["window"]'],
                                     env=compositor.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        compositor.procs.append(self.proc)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.proc.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            with self._lock:
                self.events.append(event)

    def made(self, pid):
        """How many windows process `pid` has made so far."""
        with self._lock:
            return sum(1 for e in self.events if e.get("change") == "new" and
                       (e.get("container") or {}).get("pid") == pid)


class View:
    """One window as sway's tree shows it."""

    def __init__(self, compositor, node):
        self.compositor = compositor
        self.id = node["id"]
        self.name = node.get("name")
        self.app_id = node.get("app_id")
        self.pid = node.get("pid")
        self.visible = node.get("visible")
        self.focused = node.get("focused")
        self.floating = node.get("type") == "floating_con"
        self.fullscreen = bool(node.get("fullscreen_mode"))
        r = node["rect"]
        self.x, self.y, self.width, self.height = r["x"], r["y"], r["width"], r["height"]

    def __repr__(self):
        return "<view %d %r %s %dx%d+%d+%d>" % (self.id, self.name, self.app_id, self.width,
                                               self.height, self.x, self.y)

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)

    def refresh(self):
        return next((w for w in self.compositor.windows() if w.id == self.id), None)

    def caption(self):
        now = self.refresh()
        return now.name if now else None

    def zero_point(self):
        """Where the pointer rests at the program's zero point on Wayland: the
        centre of the client area, as no frame extents are known there."""
        w = self.refresh() or self
        return (w.x + w.width / 2.0, w.y + w.height / 2.0)


# ---- the program --------------------------------------------------------------


class Game(xdrive.Process):
    """The program, started as the compositor's user from a working folder of
    its own, on the Wayland driver unless told otherwise."""

    QUESTION = xdrive.Game.QUESTION

    def __init__(self, compositor, program, cwd, argv=(), env=None):
        self.compositor = compositor
        self.program = shutil.copy(program, compositor.bin)
        compositor.user.owns(compositor.bin)
        compositor.user.owns(cwd)
        run_env = dict(compositor.env, SDL_VIDEODRIVER="wayland")
        run_env.update(env or {})
        super().__init__(compositor.spawn, [self.program] + list(argv), cwd=cwd, env=run_env)

    def is_game(self, view):
        return view.pid == self.proc.pid

    def windows(self):
        return [w for w in self.compositor.windows() if self.is_game(w)]

    def wait_question(self, timeout=30.0):
        return self.compositor.wait_window(
            "the start-up question", lambda w: w.name == self.QUESTION, timeout)

    def wait_main_window(self, size=None, timeout=30.0):
        def match(w):
            return self.is_game(w) and (size is None or (w.width, w.height) == tuple(size))
        try:
            return self.compositor.wait_window("the main window" + (
                " at %dx%d" % tuple(size) if size else ""), match, timeout)
        except DriveError:
            raise DriveError("no main window; windows: %r; output: %s" % (
                self.compositor.windows(), self.output())) from None
