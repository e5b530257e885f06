#!/usr/bin/env python3
"""Keys on a German keyboard in a German locale: the program opens no input
method, so nothing composes. A dead key (the circumflex left of 1, the
acute left of backspace) toggles nothing and swallows nothing: B and L
pressed right after one still toggle blending and lighting, and the caption
reads the locale's decimal comma."""

import os
import shutil
import subprocess
import tempfile

from scenario import Scenario, needs

START_CAPTION = "Quorvale - 25, -5,5"


def german_locale():
    """A folder holding de_DE.UTF-8, built here when the system lacks it."""
    folder = tempfile.mkdtemp(prefix="quorvale-locale-")
    made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                           os.path.join(folder, "de_DE.UTF-8")],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if made.returncode != 0:
        shutil.rmtree(folder, ignore_errors=True)
        return None
    return folder


def body(s):
    locales = german_locale()
    needs(locales is not None, "localedef that builds de_DE.UTF-8 (locales)")
    try:
        x = s.x_server()
        x.run(["setxkbmap", "-layout", "de"])
        env = dict(x.env, LOCPATH=locales, LANG="de_DE.UTF-8")
        env.pop("LC_ALL", None)
        game = s.start(env=env)
        game.answer(game.wait_question(), yes=False)
        window = game.wait_main_window()
        s.framed(window)
        s.rest_pointer(window)
        s.caption_becomes(window, START_CAPTION)
        plain = s.settled_shot("plain", window)

        for dead, key, what in (("dead_circumflex", "b", "blending"),
                                ("dead_acute", "l", "lighting")):
            x.press(dead)
            after_dead = s.settled_shot(dead, window)
            s.check_unchanged(plain, after_dead, "%s toggles nothing" % dead)
            x.press(key)
            toggled = s.settled_shot("%s-%s" % (dead, key), window)
            s.check_changed(plain, toggled,
                            "%s right after %s still toggles %s" % (key.upper(), dead, what))
            x.press(key)
            back = s.settled_shot("%s-%s-again" % (dead, key), window)
            s.check_unchanged(plain, back, "a second %s gives the first picture back" % key.upper())

        x.press("Escape")
        s.check_exit(True, "Esc")
    finally:
        shutil.rmtree(locales, ignore_errors=True)


if __name__ == "__main__":
    Scenario("german-keys").run(body)
