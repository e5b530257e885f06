"""What every end-to-end scenario shares: its arguments, a private X server
(bare or with openbox), the program started from a fresh working folder,
and checks that report every failure with the program's output and keep
the screenshots for a look afterwards. The checks and the run (Checks)
serve the Wayland tier's scenarios too."""

import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import xdrive  # noqa: E402

GAME_SIZE = (484, 448)

# A static view drawn twice gives the same pixels, so "unchanged" can be
# strict; the smallest real change (lighting on the title's sides) touches a
# few hundred pixels by a few levels.
LEVELS = 8
CHANGED = 0.001
UNCHANGED = 0.0001

# The status ctest reads as a skip (SKIP_RETURN_CODE).
SKIP = 77


def on_ci():
    """Whether this is a CI run, read as tests/support/needs.h reads it."""
    return os.environ.get("CI", "") not in ("", "false", "0")


def needs(available, what):
    """Ends the test as skipped unless `available` holds; on CI, where the
    test command installs everything the tests need, it fails instead, so
    that a lost install step shows rather than hides."""
    if available:
        return
    if on_ci():
        sys.exit("FAIL: %s (on CI the test command provides it)" % what)
    print("SKIP: " + what, flush=True)
    sys.exit(SKIP)


class Checks:
    """The checks and the run of a scenario, whatever drives the display.
    A tier gives shot(label, where), game_windows() (the program's shown
    windows) and tear_down(), and sets failures, shots, name and game."""

    def check(self, ok, what):
        if not ok:
            self.fail(what)
        return ok

    def fail(self, what):
        self.failures.append(what)
        print("FAIL: " + what, flush=True)

    def caption_becomes(self, window, wanted, timeout=10.0):
        try:
            return xdrive.poll("the caption %r" % wanted,
                               lambda: window.caption() == wanted, timeout)
        except xdrive.DriveError:
            self.fail("the caption reads %r, not %r" % (window.caption(), wanted))
            return False

    def settled_shot(self, label, where=None, timeout=10.0):
        """A screenshot once two in a row agree: the picture has come to rest."""
        last = self.shot(label, where)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = self.shot(label, where)
            if last.changed_fraction(now, LEVELS) <= UNCHANGED:
                return now
            last = now
        self.fail("the picture %s never came to rest" % label)
        return last

    def check_changed(self, before, after, what):
        share = before.changed_fraction(after, LEVELS)
        return self.check(share > CHANGED, "%s (%.5f of the pixels changed)" % (what, share))

    def check_unchanged(self, before, after, what):
        share = before.changed_fraction(after, LEVELS)
        return self.check(share <= UNCHANGED, "%s (%.5f of the pixels changed)" % (what, share))

    def check_world_and_title(self, picture, what):
        sky = picture.fraction(xdrive.is_sky)
        world = picture.fraction(xdrive.is_world)
        title = picture.fraction(xdrive.is_title)
        self.check(sky < 0.9, "%s is not all white (sky %.3f)" % (what, sky))
        self.check(world > 0.1, "%s shows the world's bricks and floor (%.3f)" % (what, world))
        self.check(title > 0.01, "%s shows the title's colours (%.3f)" % (what, title))

    def check_exit(self, wanted_zero=True, what="the program", timeout=20.0):
        try:
            status = self.game.wait_exit(timeout)
        except xdrive.DriveError as e:
            self.fail("%s: %s" % (what, e))
            return None
        if wanted_zero:
            self.check(status == 0, "%s ends with status 0, not %s" % (what, status))
        else:
            # A signal (a crash) shows as a negative status: not what is wanted.
            self.check(status is not None and status > 0,
                       "%s ends with a non-zero status of its own, not %s" % (what, status))
        self.check(not self.game_windows(), "%s leaves no window behind" % what)
        return status

    def run(self, body):
        """Runs body(self), always tears everything down, and exits 0 only
        when every check held."""
        try:
            body(self)
        except Exception as e:  # a step that could not go on at all
            traceback.print_exc()
            self.fail("stopped: %s" % e)
        finally:
            self.tear_down()
        print("screenshots: " + self.shots)
        if self.failures:
            print("%s: %d check(s) failed" % (self.name, len(self.failures)))
            sys.exit(1)
        print("%s: all checks held" % self.name)


class Scenario(Checks):
    def __init__(self, name, needs_program=True):
        parser = argparse.ArgumentParser(description=name)
        parser.add_argument("--program", help="the quorvale executable")
        parser.add_argument("--data", help="the data folder to copy")
        parser.add_argument("--wm", choices=["none", "openbox"], default="none")
        parser.add_argument("--artifacts", default=None,
                            help="where to keep screenshots (default: a temporary folder)")
        parser.add_argument("--build", help="the build folder (install scenario)")
        parser.add_argument("--cmake", default="cmake", help="cmake, for the install scenario")
        parser.add_argument("--deb", help="the built Debian package (package scenarios)")
        parser.add_argument("--version", help="the project's version (package scenarios)")
        self.args = parser.parse_args()
        if needs_program and not (self.args.program and self.args.data):
            parser.error("--program and --data are needed")
        # The program runs from a working folder of its own.
        for option in ("program", "data", "build", "deb"):
            if getattr(self.args, option):
                setattr(self.args, option, os.path.abspath(getattr(self.args, option)))
        self.name = "%s-%s" % (name, self.args.wm)
        base = self.args.artifacts or os.path.join(os.getcwd(), "e2e-artifacts")
        self.shots = os.path.join(base, self.name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.failures = []
        self.server = None
        self.game = None

    # ---- set-up ----

    def x_server(self):
        self.server = xdrive.XServer(window_manager=self.args.wm == "openbox")
        # The pointer waits in a corner that no window covers, so that
        # nothing turns the view before the test means it to.
        self.server.pointer_to(self.server.width - 1, self.server.height - 1)
        return self.server

    def workdir(self, data=None):
        return xdrive.copy_data(data or self.args.data,
                                os.path.join(self.server.tmp, "work-%d" % time.monotonic_ns()))

    def start(self, cwd=None, argv=None, env=None):
        self.game = xdrive.Game(self.server, argv or [self.args.program],
                                cwd or self.workdir(), env)
        return self.game

    def install(self):
        """`cmake --install` of the build into a prefix of this run's own:
        the prefix, or None once the failure has been recorded."""
        prefix = os.path.join(self.server.tmp, "prefix")
        done = subprocess.run([self.args.cmake, "--install", self.args.build, "--prefix", prefix],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if not self.check(done.returncode == 0, "cmake --install works:\n" + done.stdout):
            return None
        return prefix

    def start_to_error_box(self, work, what, after_question=False):
        """Start in `work` (answering No at the question first, if it comes
        before the error) and wait for the error box; the box, or None once
        the failure has been recorded."""
        game = self.start(cwd=work)
        try:
            if after_question:
                game.answer(game.wait_question(), yes=False)
            return self.server.wait_window("an error box for " + what,
                                           xdrive.is_error_box, timeout=30)
        except xdrive.DriveError as e:
            self.fail("%s: %s\n%s" % (what, e, game.output()))
            game.close()
            return None

    def start_windowed(self, cwd=None, argv=None):
        """Start, answer No, and wait for the window at its design size."""
        game = self.start(cwd=cwd, argv=argv)
        box = game.wait_question()
        self.check(not self.game_windows(), "the question comes before any main window")
        game.answer(box, yes=False)
        return game.wait_main_window(GAME_SIZE)

    def plays_shipped_world(self, argv, cwd, label, what):
        """Started windowed, `what` shows the shipped world and the title
        from the start point, and Esc ends it with status 0."""
        window = self.start_windowed(cwd=cwd, argv=argv)
        self.rest_pointer(window)
        self.caption_becomes(window, "Quorvale - 25, -5.5")
        self.check_world_and_title(self.settled_shot(label, window), what + "'s picture")
        self.server.press("Escape")
        self.check_exit(True, "Esc in " + what)

    def framed(self, window):
        """With a window manager the windowed client gets a frame; wait for
        the frame's extents, which the zero point depends on."""
        if self.server.window_manager:
            return xdrive.poll("the frame extents", lambda: any(window.frame_extents()) and
                               window.frame_extents())
        return window.frame_extents()

    def rest_pointer(self, window):
        """Pointer to the zero point, then one pixel along and back, so the
        program sees motion there however the pointer arrived."""
        zx, zy = window.zero_point()
        self.server.pointer_to(zx + 1, zy)
        self.server.pointer_to(zx, zy)
        return zx, zy

    def shot(self, label, window):
        return self.server.screenshot(os.path.join(self.shots, label + ".png"), window)

    def toggle_window(self, size):
        """F1, with the pointer held by a grab meanwhile, so that the new
        window sees its first pointer position only once the pointer stands
        at its zero point (a window mapped under a resting pointer would
        otherwise be told the pointer sits wherever the old one left it)."""
        x = self.server.x
        x.grab_pointer()
        try:
            self.server.press("F1")
            window = self.game.wait_main_window(size)
            if size == GAME_SIZE:
                self.framed(window)
            zx, zy = window.zero_point()
            self.server.pointer_to(zx, zy)
        finally:
            x.ungrab_pointer()
        self.rest_pointer(window)
        return window

    def game_windows(self):
        return self.server.viewable(lambda w: w.is_game)

    def tear_down(self):
        if self.failures and self.game is not None:
            print("--- program output ---\n" + self.game.output(), flush=True)
        if self.game is not None:
            self.game.close()
        if self.server is not None:
            self.server.close()
