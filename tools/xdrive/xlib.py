"""libX11 through ctypes, for what the command-line tools cannot do: hold a
pointer grab and ask a window to close the way a window manager's close
button does."""

import ctypes
import ctypes.util
import time

from xdrive.waiting import DriveError, poll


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
