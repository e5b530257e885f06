#!/usr/bin/env python3
"""The installer as a Windows user runs it, silently (/S): the program, its
data, its face and licences under Program Files, a Start-menu entry and an
entry in Windows' list of programs; the installed program checks and plays
its world, started in its folder as the Start-menu entry starts it; the
uninstaller (/S) leaves nothing of it behind, on disk or in the registry."""

import os
import re

from wine_scenario import GAME_SIZE, WineScenario, needs

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvale"
INSTALLED = ["quorvale.exe", "SDL2.dll", "uninstall.exe", "README.txt", "LICENSE.txt",
             "data/world.txt", "data/ODD.BMP", "data/LIGHTS.BMP", "fonts/DejaVuSans-Bold.ttf",
             "fonts/LICENSE-DejaVu.txt", "licences/SDL2.txt", "licences/FreeType.txt"]
START_MENU = "ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvale/Quorvale.lnk"
# The temporary folders: the uninstaller runs from a copy of itself there,
# which Windows removes at the next start (NSIS asks it to).
TEMPORARY = re.compile(r"^(users/[^/]+/Temp|windows/temp)(/|$)")


def drive_c_files(s):
    root = os.path.join(s.prefix, "drive_c")
    found = set()
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            rel = os.path.relpath(os.path.join(folder, name), root)
            if not TEMPORARY.match(rel):
                found.add(rel)
    return found


def registry_has(s, key):
    return s.wine(["reg", "query", key]).returncode == 0


def body(s):
    needs(s.args.installer and os.path.isfile(s.args.installer),
          "the installer (%s; scripts/windows makes it)" % s.args.installer)
    s.x_server()
    before = drive_c_files(s)
    s.check(not registry_has(s, UNINSTALL_KEY), "a fresh prefix has no Quorvale entry")

    done = s.wine([s.args.installer, "/S"], timeout=120)
    s.wait_wine()
    s.check(done.returncode == 0, "the installer ends with status 0: %r" % done.stderr)
    folder = os.path.join(s.prefix, "drive_c", "Program Files", "Quorvale")
    missing = [f for f in INSTALLED if not os.path.isfile(os.path.join(folder, f))]
    s.check(not missing, "the installer installs every file: %r missing" % missing)
    s.check(os.path.isfile(os.path.join(s.prefix, "drive_c", START_MENU)),
            "the installer adds the Start-menu entry")
    entry = s.wine(["reg", "query", UNINSTALL_KEY])
    s.check("Quorvale" in entry.stdout and "uninstall.exe" in entry.stdout,
            "the program is in Windows' list of programs: %r" % entry.stdout)

    exe = os.path.join(folder, "quorvale.exe")
    check = s.wine([exe, "--check"], cwd=folder)
    s.check(check.returncode == 0 and check.stdout.count("\n") == 3,
            "the installed program checks its world: %r %r" % (check.stdout, check.stderr))
    game = s.start(cwd=folder, exe=exe)
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.check_world_and_title(s.settled_shot("installed", window), "the installed program")
    game.press("Escape")
    s.check_exit(True, "the installed program on Esc")

    done = s.wine([os.path.join(folder, "uninstall.exe"), "/S"], timeout=120)
    # The uninstaller runs on from a copy of itself and returns at once.
    s.wait_wine()
    s.check(done.returncode == 0, "the uninstaller starts: %r" % done.stderr)
    left = sorted(drive_c_files(s) - before)
    s.check(not left, "the uninstaller leaves nothing behind: %r" % left)
    s.check(not registry_has(s, UNINSTALL_KEY), "nor the entry in the list of programs")


if __name__ == "__main__":
    WineScenario("installer").run(body)
