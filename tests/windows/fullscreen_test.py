#!/usr/bin/env python3
"""F1 in a wine virtual desktop, whose display lists many modes (a bare X
server offers wine one): Yes at the question covers the desktop with the
world and the title; F1 goes to the 484 x 448 window and back; Esc ends
the program with status 0 and the desktop's mode as it was. A Windows
program of the tier's own (display_watch.exe) reports the modes the
display lists and its mode throughout. The fullscreen mode the program
asks for is the desktop's own size at 32 bits, so on a 32-bit desktop the
mode stays as it is all along."""

import subprocess
import time

from wine_scenario import GAME_SIZE, WineScenario, main_window, xdrive

DESKTOP = (1024, 768)
START_CAPTION = "Quorvale - 25, -5.5"


def body(s):
    s.x_server()
    for key, name, value in ((r"HKCU\Software\Wine\Explorer", "Desktop", "Default"),
                             (r"HKCU\Software\Wine\Explorer\Desktops", "Default",
                              "%dx%d" % DESKTOP)):
        done = s.wine(["reg", "add", key, "/v", name, "/d", value, "/f"])
        s.check(done.returncode == 0, "reg add %s: %s" % (key, done.stdout + done.stderr))
    watch = xdrive.Process(subprocess.Popen, [s.args.wine, s.helper("display_watch"), "200"], env=s.env(),
                           start_new_session=True)
    s.others.append(watch)

    def modes():
        return [line.strip() for line in watch.output().splitlines() if "@" in line]
    xdrive.poll("the display watch's first mode", modes, timeout=60)
    listed = [int(line.split()[1]) for line in watch.output().splitlines()
              if line.startswith("modes ")]
    s.check(listed and listed[0] > 1, "the virtual desktop lists several modes: %r" % listed)
    desktop_mode = modes()[0]
    s.check(desktop_mode.startswith("%dx%dx32@" % DESKTOP), "the desktop's mode: %r"
            % watch.output())
    desktop = xdrive.poll("the virtual desktop", lambda: [
        w for w in s.server.viewable(lambda w: (w.name or "").endswith("Wine desktop"))], 30)[0]

    game = s.start()
    box = game.wait_question(timeout=60)
    s.server.pointer_to(DESKTOP[0] / 2, DESKTOP[1] / 2)
    game.answer(box, yes=True)
    full = game.wait_main_window(DESKTOP)
    s.check(not s.server.viewable(lambda w: w.name == "Quorvale GL"),
            "the fullscreen mode is one the display has (no box says otherwise)")
    s.check((full.client.x, full.client.y) == (0, 0), "fullscreen covers the desktop: %r" % full)
    s.rest_pointer(full)
    s.caption_becomes(full, START_CAPTION)
    s.check_world_and_title(s.settled_shot("fullscreen", full), "the fullscreen picture")
    s.check(modes() == [desktop_mode], "fullscreen in the desktop's own mode: %r" % modes())

    game.press("F1")
    windowed = game.wait_main_window(GAME_SIZE)
    s.check(not s.server.viewable(lambda w: main_window(w, DESKTOP) is not None),
            "F1 leaves no fullscreen window behind")
    s.rest_pointer(windowed)
    s.caption_becomes(windowed, START_CAPTION)
    s.check_world_and_title(s.settled_shot("windowed", windowed), "the windowed picture")

    game.press("F1")
    full = game.wait_main_window(DESKTOP)
    s.rest_pointer(full)
    s.check_world_and_title(s.settled_shot("fullscreen-again", full), "fullscreen again")

    game.press("Escape")
    s.check_exit(True, "Esc in fullscreen")
    time.sleep(0.5)
    s.check(modes()[-1] == desktop_mode, "the desktop's mode after the end: %r" % modes())
    after = desktop.refresh()
    s.check(after is not None and (after.width, after.height) == DESKTOP,
            "the virtual desktop keeps its size: %r" % after)
    s.shot("desktop-after", "root")


if __name__ == "__main__":
    WineScenario("fullscreen").run(body)
