"""What every scenario of the wine tier shares: the Windows build run under
wine64 on a private Xvfb, in a wine prefix of its own (a copy of the one
the tier makes once per run), beside the Linux build on the same server for
the pictures and lines it must match. The checks are the end-to-end tier's
(tests/e2e/scenario.py)."""

import argparse
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from scenario import GAME_SIZE, LEVELS, Checks, needs, xdrive  # noqa: E402,F401

# Wine's own Mono and Gecko would be offered for download on a new prefix.
WINE_ENV = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


def wine_env(prefix, base=None):
    env = dict(base if base is not None else os.environ)
    env.update(WINE_ENV)
    env["WINEPREFIX"] = prefix
    return env


def end_wine_server(wineserver, prefix):
    """Ends the prefix's wine server and every program it still runs."""
    subprocess.run([wineserver, "-k"], env=wine_env(prefix), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60, check=False)
    subprocess.run([wineserver, "-w"], env=wine_env(prefix), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60, check=False)


def copy_prefix(template, prefix):
    """A prefix of its own for one scenario: the template's files linked, not
    copied (wine replaces what it changes, the registry's files among them,
    rather than writing into them), and those files copied all the same."""
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    subprocess.run(["cp", "-al", template, prefix], check=True, timeout=120)
    for name in os.listdir(template):
        if name.endswith(".reg"):
            os.unlink(os.path.join(prefix, name))
            shutil.copy2(os.path.join(template, name), os.path.join(prefix, name))


def client_of(window):
    """The window that holds a wine window's client area (wine draws the
    frame itself in the window around it), with its place on the screen;
    None when it has none."""
    out = window.server.run(["xwininfo", "-children", "-id", hex(window.id)], check=False)
    for line in out.splitlines():
        m = xdrive.XServer._TREE_LINE.match(line)
        if m:
            wid, name, klass, w, h, _, _, ax, ay = m.groups()
            return xdrive.Window(window.server, int(wid, 16), name, klass, int(w), int(h),
                                 int(ax), int(ay))
    return None


def is_program_window(w):
    return "quorvale.exe" in (w.klass or "") and (w.name or "").startswith("Quorvale")


def main_window(w, size=None):
    """The program's main window, its client area `size` (any, when None):
    under wine the boxes carry the program's window class too, so the
    client area tells them apart. The client window, or None."""
    if not is_program_window(w) or w.name in ("Quorvale GL",):
        return None
    client = client_of(w)
    if client is None or (size is not None and (client.width, client.height) != size):
        return None
    if size is None and not (w.name or "").startswith("Quorvale - ") and \
            (client.width, client.height) != GAME_SIZE:
        return None
    return client


def is_wine_error_box(w):
    return w.name == "Quorvale" and "quorvale.exe" in (w.klass or "") and \
        main_window(w) is None


class WineWindow:
    """A main window under wine: the caption is the frame's, the picture
    and the zero point the client area's."""

    def __init__(self, frame, client):
        self.frame, self.client = frame, client
        self.id = frame.id

    def __repr__(self):
        return "<wine window %r, client %r>" % (self.frame, self.client)

    def caption(self):
        return self.frame.caption()

    def size(self):
        return self.client.width, self.client.height

    def zero_point(self):
        """Half the outer size (the frame wine draws included) from the
        client area's corner."""
        frame = self.frame.refresh() or self.frame
        client = client_of(frame) or self.client
        return client.x + frame.width / 2.0, client.y + frame.height / 2.0


class WineGame(xdrive.Game):
    """The Windows program under wine64, started from a working folder."""

    def __init__(self, scenario, argv, cwd, env):
        self.scenario = scenario
        super().__init__(scenario.server, argv, cwd, env)
        self.woken = False

    def wake_keyboard(self):
        # The first key XTEST sends to a wine window is lost: a Shift, once,
        # takes that place.
        if not self.woken:
            self.server.run(["xdotool", "key", "shift"])
            time.sleep(0.2)
            self.woken = True

    def answer(self, box, yes):
        self.wake_keyboard()
        super().answer(box, yes)

    def press(self, key):
        """A key as a user presses it, after a Shift that takes the place of
        a first key a new window would lose."""
        self.server.press("shift", hold=0.05)
        self.server.press(key)

    def wait_main_window(self, size=None, timeout=30.0):
        def find():
            for w in self.server.viewable(is_program_window):
                client = main_window(w, size)
                if client is not None:
                    return WineWindow(w, client)
            return None
        try:
            return xdrive.poll("the main window" + (" at %dx%d" % size if size else ""),
                               find, timeout)
        except xdrive.DriveError:
            raise xdrive.DriveError("no main window; windows: %r; output: %s" % (
                [w for w in self.server.windows() if w.name], self.output())) from None


class WineScenario(Checks):
    def __init__(self, name):
        parser = argparse.ArgumentParser(description=name)
        parser.add_argument("--exe", required=True, help="quorvale.exe in its unpacked zip")
        parser.add_argument("--installer", help="the installer")
        parser.add_argument("--linux", required=True, help="the Linux quorvale")
        parser.add_argument("--data", required=True, help="the data folder to copy")
        parser.add_argument("--template", required=True, help="the tier's wine prefix")
        parser.add_argument("--prefixes", required=True, help="where each scenario's prefix goes")
        parser.add_argument("--helpers", help="the tier's own Windows programs")
        parser.add_argument("--wine", default="/usr/lib/wine/wine64")
        parser.add_argument("--wineserver", default="/usr/lib/wine/wineserver")
        parser.add_argument("--artifacts", default=None)
        self.args = parser.parse_args()
        for option in ("exe", "installer", "linux", "data", "template", "prefixes", "helpers"):
            if getattr(self.args, option):
                setattr(self.args, option, os.path.abspath(getattr(self.args, option)))
        needs(os.access(self.args.wine, os.X_OK), "wine64 (%s)" % self.args.wine)
        needs(os.path.isfile(self.args.exe), "the Windows build (%s; scripts/windows makes it)"
              % self.args.exe)
        needs(os.path.isfile(os.path.join(self.args.template, "system.reg")),
              "the tier's wine prefix (%s; wine.prefix makes it)" % self.args.template)
        self.name = "wine-" + name
        base = self.args.artifacts or os.path.join(os.getcwd(), "wine-artifacts")
        self.shots = os.path.join(base, self.name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.prefix = os.path.join(self.args.prefixes, name)
        copy_prefix(self.args.template, self.prefix)
        self.failures = []
        self.server = None
        self.game = None
        self.others = []
        self.scratch_dirs = []

    # ---- set-up ----

    def x_server(self):
        self.server = xdrive.XServer()
        self.server.pointer_to(self.server.width - 1, self.server.height - 1)
        return self.server

    def env(self):
        return wine_env(self.prefix, self.server.env if self.server else None)

    def wine(self, args, cwd=None, timeout=60):
        """A Windows program run to its end (wine's own tools too)."""
        return subprocess.run([self.args.wine] + args, cwd=cwd, env=self.env(),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=timeout)

    def scratch(self):
        """A folder of the scenario's own beside its prefix, gone at the end."""
        path = self.prefix + "-scratch"
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        self.scratch_dirs.append(path)
        return path

    def workdir(self, data=None):
        return xdrive.copy_data(data or self.args.data,
                                os.path.join(self.server.tmp, "work-%d" % time.monotonic_ns()))

    def helper(self, name):
        return os.path.join(self.args.helpers, name + ".exe")

    def wait_wine(self):
        """Until every program of the prefix has ended."""
        subprocess.run([self.args.wineserver, "-w"], env=self.env(), timeout=120, check=False)

    def start(self, cwd=None, argv=None, exe=None):
        """The Windows program (argv: its arguments; exe: another copy of it)."""
        self.game = WineGame(self, [self.args.wine, exe or self.args.exe] + (argv or []),
                             cwd or self.workdir(), self.env())
        return self.game

    def start_linux(self, cwd=None, argv=None):
        """The Linux program on the same server, for what Windows must match."""
        game = xdrive.Game(self.server, [self.args.linux] + (argv or []), cwd or self.workdir())
        self.others.append(game)
        return game

    def start_windowed(self, game):
        box = game.wait_question()
        game.answer(box, yes=False)
        return game.wait_main_window(GAME_SIZE)

    def rest_pointer(self, window):
        zx, zy = window.zero_point()
        self.server.pointer_to(zx + 1, zy)
        self.server.pointer_to(zx, zy)
        return zx, zy

    def shot(self, label, window):
        if isinstance(window, WineWindow):
            window = window.client
        return self.server.screenshot(os.path.join(self.shots, label + ".png"), window)

    def game_windows(self):
        return self.server.viewable(is_program_window)

    def check_close_pictures(self, linux, windows, what, most=16):
        """The two builds draw the same picture: the same Mesa draws both
        (wine's opengl32 hands the calls to it), so at most a few pixels may
        differ."""
        differ = round(linux.changed_fraction(windows, LEVELS) * linux.width * linux.height)
        print("%s: %d pixels differ from Linux's" % (what, differ))
        return self.check(differ <= most, "%s: %d pixels differ from Linux's, more than %d" %
                          (what, differ, most))

    def tear_down(self):
        if self.failures and self.game is not None:
            print("--- program output ---\n" + self.game.output(), flush=True)
        for game in self.others:
            game.close()
        if self.game is not None:
            self.game.close()
        end_wine_server(self.args.wineserver, self.prefix)
        if self.server is not None:
            self.server.close()
        shutil.rmtree(self.prefix, ignore_errors=True)
        for path in self.scratch_dirs:
            shutil.rmtree(path, ignore_errors=True)

