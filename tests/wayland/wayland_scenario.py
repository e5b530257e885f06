"""What every Wayland scenario shares: its arguments, a headless sway of its
own (ended whatever happens), the program started from a fresh working
folder, answering a box by a click on its button; the checks and the run
are the X11 tier's (scenario.Checks), reporting with the program's and the
compositor's output."""

import argparse
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import wldrive  # noqa: E402
import xdrive  # noqa: E402
from scenario import GAME_SIZE, Checks  # noqa: E402

# The output is the windowed game's size, so that sway's one tiled window
# is exactly the 484 x 448 client area the X11 tier sees.
OUTPUT_SIZE = GAME_SIZE
START_CAPTION = "Quorvale - 25, -5.5"


def button_labels(picture, top):
    """The x ranges of the dark label text in the rows from `top` down,
    left to right: one per button of a box."""
    columns = []
    for x in range(picture.width):
        dark = False
        for y in range(top, picture.height):
            i = 3 * (y * picture.width + x)
            if max(picture.data[i:i + 3]) < 110:
                dark = True
                break
        columns.append(dark)
    labels, start, gap = [], None, 0
    for x, dark in enumerate(columns + [False] * 20):
        if dark:
            if start is None:
                start = x
            gap, end = 0, x
        elif start is not None:
            gap += 1
            if gap > 15:  # wider than the space between two letters
                labels.append((start, end))
                start = None
    return labels


class Scenario(Checks):
    def __init__(self, name):
        parser = argparse.ArgumentParser(description=name)
        parser.add_argument("--program", required=True, help="the quorvale executable")
        parser.add_argument("--input-driver", required=True, help="quorvale-wl-input")
        parser.add_argument("--data", required=True, help="the data folder to copy")
        parser.add_argument("--artifacts", default=None,
                            help="where to keep screenshots (default: a temporary folder)")
        self.args = parser.parse_args()
        for option in ("program", "input_driver", "data"):
            setattr(self.args, option, os.path.abspath(getattr(self.args, option)))
        self.name = "wayland-" + name
        base = self.args.artifacts or os.path.join(os.getcwd(), "e2e-artifacts")
        self.shots = os.path.join(base, self.name)
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.failures = []
        self.compositor = None
        self.game = None
        self.x11 = None

    # ---- set-up ----

    def wayland(self, scale=1):
        """A fresh compositor, its output at `scale`; the one before, if any,
        is ended first."""
        self.end_wayland()
        self.compositor = wldrive.Compositor(*OUTPUT_SIZE, input_driver=self.args.input_driver,
                                             scale=scale)
        # The pointer waits in a corner, clear of the box's buttons and of
        # the view, until a test moves it.
        self.compositor.pointer_to(OUTPUT_SIZE[0] - 1, OUTPUT_SIZE[1] - 1)
        return self.compositor

    def end_wayland(self):
        if self.game is not None:
            if self.failures:
                print("--- program output ---\n" + self.game.output(), flush=True)
            self.game.close()
            self.game = None
        if self.compositor is not None:
            alive = self.compositor.alive()
            if self.failures or not alive:
                print("--- compositor output ---\n" + self.compositor.output()[-4000:],
                      flush=True)
            self.compositor.close()
            self.compositor = None
            self.check(alive, "the compositor outlives the program")

    def workdir(self, data=None):
        return xdrive.copy_data(data or self.args.data,
                                os.path.join(self.compositor.tmp, "work-%d" % time.monotonic_ns()))

    def start(self, cwd=None, argv=(), env=None):
        self.game = wldrive.Game(self.compositor, self.args.program, cwd or self.workdir(),
                                 argv=argv, env=env)
        return self.game

    def click_button(self, box, index, label):
        """Clicks the index-th button of a box (0 is the leftmost; -1 the
        last), found by its label in a screenshot of the box."""
        picture = self.compositor.screenshot(os.path.join(self.shots, label + ".png"), box.rect)
        # The shot has the output's pixels; the pointer moves in its units.
        scale = self.compositor.scale
        labels = button_labels(picture, picture.height * 2 // 3)
        if not labels:
            raise xdrive.DriveError("no button labels in %s" % picture.path)
        left, right = labels[index]
        x = box.x + (left + right) / 2.0 / scale
        y = box.y + picture.height * 5 / 6.0 / scale
        for yy in range(picture.height * 2 // 3, picture.height):
            i = 3 * (yy * picture.width + (left + right) // 2)
            if max(picture.data[i:i + 3]) < 110:
                y = box.y + (yy + 3 * scale) / scale
                break
        self.compositor.click(x, y)

    def answer(self, box, yes):
        """Clicks Yes (the first button) or No (the last) of the question."""
        for attempt in range(3):
            self.click_button(box, 0 if yes else -1, "question")
            try:
                self.compositor.wait_gone("the question to close",
                                          lambda w: w.id == box.id, timeout=10.0)
                return
            except xdrive.DriveError:
                if attempt == 2:
                    raise

    def start_windowed(self, cwd=None, argv=()):
        """Start, click No, and wait for the window. The pointer goes to the
        output's centre before the window comes, which is the window's zero
        point: the view must not turn before the test means it to."""
        game = self.start(cwd=cwd, argv=argv)
        box = game.wait_question()
        self.check(not self.game_windows(), "the question comes before any main window")
        self.answer(box, yes=False)
        self.compositor.pointer_to(OUTPUT_SIZE[0] / 2, OUTPUT_SIZE[1] / 2)
        return game.wait_main_window(GAME_SIZE)

    def rest_pointer(self, window):
        zx, zy = window.zero_point()
        self.compositor.pointer_to(zx + 1, zy)
        self.compositor.pointer_to(zx, zy)
        return zx, zy

    # ---- pictures ----

    def shot(self, label, rect=None):
        return self.compositor.screenshot(os.path.join(self.shots, label + ".png"), rect)

    def game_windows(self):
        return self.game.windows()

    # ---- running ----

    def tear_down(self):
        """Ends the program and the compositor, and an X server if the
        scenario started one."""
        try:
            self.end_wayland()
        finally:
            if self.x11 is not None:
                self.x11.close()
