"""Drives the real Quorvale program on a private X server, as a user would.

Used by the end-to-end tests and by the headless tour of scripts/run. It
needs only Python's standard library and the X tools the project's test
dependencies install: Xvfb, xdotool, xwininfo, xprop, ImageMagick and
(optionally) openbox. libX11 is reached through ctypes for the two things
the command-line tools cannot do: hold a pointer grab and ask a window to
close the way a window manager's close button does.
"""

from xdrive.pictures import CAPTION, Picture, facing_and_pitch, is_sky, is_title, is_world
from xdrive.program import Game, Process, child_pids, copy_data, gone, is_error_box, stop
from xdrive.server import Window, XServer
from xdrive.waiting import DriveError, poll
from xdrive.xlib import Xlib

__all__ = ["CAPTION", "DriveError", "Game", "Picture", "Process", "Window", "XServer", "Xlib",
           "child_pids", "copy_data", "facing_and_pitch", "gone", "is_error_box", "is_sky", "is_title", "is_world",
           "poll", "stop"]
