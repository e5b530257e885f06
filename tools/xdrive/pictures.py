"""Pictures: screenshots decoded into plain bytes, the colours of the
shipped world, and the caption's read-out."""

import re
import subprocess

from xdrive.waiting import DriveError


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
