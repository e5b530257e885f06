"""What every part of the driver shares: its error and its wait."""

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
