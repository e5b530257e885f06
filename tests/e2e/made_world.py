"""World folders made by the tests themselves: a folder holding data/ with a
world file and two 24-bit BMP pictures, each written here byte by byte."""

import os
import shutil
import struct

GREEN = (0x20, 0xC0, 0x20)


def is_green(r, g, b):
    return g > r + 80 and g > b + 80


def bmp24(width, height, rgb):
    """A bottom-up 24-bit BMP of one colour, rows padded to 4 bytes."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def green_world(folder, shipped_data):
    """The shipped world and title under a world picture of plain green, so
    that its first view differs from the shipped one at a glance."""
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    for name in ("world.txt", "LIGHTS.BMP"):
        shutil.copy(os.path.join(shipped_data, name), os.path.join(folder, "data", name))
    write(os.path.join(folder, "data", "ODD.BMP"), bmp24(64, 64, GREEN))
    return folder


def small_world(folder, world_name="world.txt", odd_name="ODD.BMP", lights_name="LIGHTS.BMP"):
    """Two triangles and two pictures of odd sizes (48 x 20 and 5 x 3),
    under whatever names on disk are given."""
    write(os.path.join(folder, "data", world_name),
          b"// two triangles\r\nNUMPOLLIES 2\r\n"
          b"0 0 0 0 0\r\n1 0 0 1 0\r\n1 1 0 1 1\r\n\r\n"
          b"0 0 0 0 0\r\n1 1 0 1 1\r\n0 1 0 0 1\r\n")
    write(os.path.join(folder, "data", odd_name), bmp24(48, 20, (200, 100, 50)))
    write(os.path.join(folder, "data", lights_name), bmp24(5, 3, (10, 20, 30)))
    return folder
