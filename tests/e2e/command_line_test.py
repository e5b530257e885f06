#!/usr/bin/env python3
"""The program on its command line, as a user at a terminal meets it:
--help, --version and an unknown option answer with no display at all;
--check reports a world and its pictures, or the first error, without a
display; and `quorvale FOLDER` plays the world in FOLDER, not the one in the
working folder, while a FOLDER without a world shows the usual error box."""

import os
import re
import subprocess
import tempfile

from made_world import green_world, is_green, small_world
from scenario import GAME_SIZE, Scenario, xdrive

TIMEOUT = 30


def project_version(source_dir):
    with open(os.path.join(source_dir, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"project\(Quorvale VERSION ([0-9.]+)", f.read())
    return m.group(1)


def no_display_env():
    env = dict(os.environ)
    for key in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QUORVALE_DEFAULT_FOLDER"):
        env.pop(key, None)
    return env


def run(s, argv, cwd):
    """The program run to its end with no display; None if it hangs."""
    try:
        return subprocess.run(argv, cwd=cwd, env=no_display_env(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        s.fail("%r still runs after %d s" % (argv, TIMEOUT))
        return None


def expect(s, done, status, stdout=None, stderr=None, what=""):
    """Checks the status and, where given, the whole of either stream
    (a string) or a pattern it must match from its start."""
    if done is None:
        return
    s.check(done.returncode == status, "%s: status %d, not %s (stderr %r)"
            % (what, status, done.returncode, done.stderr))
    for name, wanted, got in (("stdout", stdout, done.stdout), ("stderr", stderr, done.stderr)):
        if wanted is None:
            continue
        ok = got == wanted if isinstance(wanted, str) else wanted.match(got) is not None
        s.check(ok, "%s: %s is %r, wanted %r" % (what, name, got,
                                                  getattr(wanted, "pattern", wanted)))


def terminal_answers(s, work):
    program = s.args.program
    version = project_version(os.path.dirname(s.args.data))
    done = run(s, [program, "--help"], work)
    expect(s, done, 0, stderr="", what="--help")
    usage = done.stdout if done else ""
    for word in ("Usage: quorvale", "--check", "--version", "F1", "Esc"):
        s.check(word in usage, "--help names %s: %r" % (word, usage))
    expect(s, run(s, [program, "--version"], work), 0, stdout="Quorvale %s\n" % version,
           stderr="", what="--version")
    for argv in (["--bogus"], ["-x", "--help"], ["one", "two"]):
        done = run(s, [program] + argv, work)
        expect(s, done, 2, stdout="", what=" ".join(argv))
        if done:
            s.check(done.stderr.startswith("quorvale: ") and usage in done.stderr,
                    "%s: what was wrong, then the usage, on stderr: %r" % (argv, done.stderr))


def check_option(s, top):
    program = s.args.program
    # Names on disk in another case than the program asks for.
    mine = small_world(os.path.join(top, "mine"), "World.txt", "odd.bmp", "Lights.BMP")
    report = "data/World.txt: 2 triangles\ndata/odd.bmp: 48 x 20\ndata/Lights.BMP: 5 x 3\n"
    expect(s, run(s, [program, "--check", "mine"], top), 0, stdout=report, stderr="",
           what="--check FOLDER")
    expect(s, run(s, [program, "--check"], mine), 0, stdout=report, stderr="",
           what="--check in the world's folder")
    expect(s, run(s, [program, "--check", "--", os.path.abspath(mine)], "/"), 0, stdout=report,
           what="--check -- /absolute/folder")

    # The first error, in the words of the error box, on one line.
    bad = small_world(os.path.join(top, "bad"))
    with open(os.path.join(bad, "data", "LIGHTS.BMP"), "r+b") as f:
        f.truncate(20)
    expect(s, run(s, [program, "--check", "bad"], top), 1,
           stdout="data/world.txt: 2 triangles\ndata/ODD.BMP: 48 x 20\n",
           stderr=re.compile(r"Quorvale: Run-time error '481': Invalid picture .*LIGHTS\.BMP"
                             r"[^\n]*\n\Z"),
           what="--check with a picture cut short")
    short = small_world(os.path.join(top, "short"))
    with open(os.path.join(short, "data", "world.txt"), "wb") as f:
        f.write(b"NUMPOLLIES 3\n0 0 0 0 0\n")
    expect(s, run(s, [program, "--check", "short"], top), 1, stdout="",
           stderr="Quorvale: Run-time error '62': Input past end of file data/world.txt, line 2: "
                  "the file ends before vertex line 2 of the 9 that 3 triangles need\n",
           what="--check with a world cut short")
    os.makedirs(os.path.join(top, "empty"))
    expect(s, run(s, [program, "--check", "empty"], top), 1, stdout="",
           stderr="Quorvale: Run-time error '53': File not found data/world.txt\n",
           what="--check of a folder without a world")
    expect(s, run(s, [program, "--check", "nowhere"], top), 1, stdout="",
           stderr="quorvale: cannot enter the folder 'nowhere': No such file or directory\n",
           what="--check of a folder that does not exist")
    expect(s, run(s, [program, "nowhere"], top), 1, stdout="",
           stderr="quorvale: cannot enter the folder 'nowhere': No such file or directory\n",
           what="playing a folder that does not exist")


def green_fraction_of_first_view(s, game, label):
    game.answer(game.wait_question(), yes=False)
    window = game.wait_main_window(GAME_SIZE)
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    return s.settled_shot(label, window)


def play_folder(s):
    x = s.x_server()
    # The working folder holds the shipped world; the one named is green.
    work = s.workdir()
    green = green_world(os.path.join(x.tmp, "green"), s.args.data)
    game = s.start(cwd=work, argv=[s.args.program, os.path.relpath(green, work)])
    picture = green_fraction_of_first_view(s, game, "folder-green")
    s.check(picture.fraction(is_green) > 0.2,
            "the named folder's green world fills the view (%.3f)" % picture.fraction(is_green))
    # The shipped first view is over a tenth bricks; the title's own
    # highlights make up a percent or two of brick-like pixels.
    s.check(picture.fraction(xdrive.is_world) < 0.05,
            "none of the working folder's bricks show (%.3f)" % picture.fraction(xdrive.is_world))
    s.check(picture.fraction(xdrive.is_title) > 0.01, "the title still stands in it")
    x.press("Escape")
    s.check_exit(True, "Esc in a world named on the command line")
    game.close()

    # A folder without a world: the box every missing world file shows.
    os.makedirs(os.path.join(x.tmp, "no-world"))
    game = s.start(cwd=work, argv=[s.args.program, os.path.join(x.tmp, "no-world")])
    box = x.wait_window("the error box for a folder without a world",
                        xdrive.is_error_box, timeout=TIMEOUT)
    s.shot("folder-without-world", box)
    s.check(not x.viewable(lambda w: w.name == xdrive.Game.QUESTION),
            "the error comes before the start-up question")
    game.answer(box, yes=True)
    s.check_exit(False, "a folder without a world")


def body(s):
    top = tempfile.mkdtemp(prefix="quorvale-cli-")
    try:
        terminal_answers(s, top)
        check_option(s, top)
    finally:
        subprocess.run(["rm", "-rf", top])
    play_folder(s)


if __name__ == "__main__":
    Scenario("command-line").run(body)
