#!/usr/bin/env python3
"""A full disk under the user's cache folder ($XDG_CACHE_HOME on a small
file system of its own, filled up, in a mount namespace that goes with
the test): the real program still starts and plays, with its GL driver's
shader cache turned off for the run and a line saying so, where it used to
die of SIGBUS; and the launcher given a model says why the model did not
open, whether the cache has no room at all or runs out during the import,
and leaves nothing in the cache."""

import os
import shutil
import subprocess

from scenario import Scenario, needs, xdrive

# Mounts a tmpfs of $1 bytes on $2, fills all but $3 KiB of it, then runs
# the rest of the command line there; with LIST set, runs it, then lists
# the cache's worlds folder (the mount goes with the namespace) and ends
# with the command's status.
WRAP = r"""
mount -t tmpfs -o size="$1" quorvale-test "$2" || exit 97
blocks=$(( $(stat -f -c %a "$2") - $3 / 4 ))
[ "$blocks" -le 0 ] || dd if=/dev/zero of="$2/fill" bs=4096 count="$blocks" 2>/dev/null
shift 3
if [ -z "${LIST:-}" ]; then exec "$@"; fi
"$@"
status=$?
echo "--- worlds:"
ls -A "$XDG_CACHE_HOME/quorvale/worlds" 2>/dev/null
exit $status
"""


def namespace():
    """The command that runs what follows in a mount namespace of its own:
    root needs only that; anyone else maps itself to root in a user
    namespace first."""
    if os.geteuid() == 0:
        return ["unshare", "--mount", "--"]
    return ["unshare", "--user", "--map-root-user", "--mount", "--"]


def on_full_disk(size, free_kib, mount, argv):
    return namespace() + ["sh", "-c", WRAP, "sh", str(size), mount, str(free_kib)] + argv


def can_mount(tmp):
    point = os.path.join(tmp, "probe")
    os.makedirs(point, exist_ok=True)
    done = subprocess.run(on_full_disk(65536, 64, point, ["true"]),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode == 0, done.stdout


def install(s):
    prefix = s.install()
    return prefix and os.path.join(prefix, "bin", "quorvale")


def grid_obj(path, side):
    """A rippled grid of side x side quads: a world far larger than its file."""
    with open(path, "w") as f:
        for z in range(side + 1):
            for x in range(side + 1):
                f.write("v %d %g %d\n" % (x, ((x * 7 + z * 3) % 5) * 0.1, z))
        for z in range(side):
            for x in range(side):
                a = z * (side + 1) + x + 1
                f.write("f %d %d %d %d\n" % (a, a + 1, a + side + 2, a + side + 1))


def program_plays(s, mount):
    env = dict(s.server.env, XDG_CACHE_HOME=mount)
    env.pop("MESA_SHADER_CACHE_DISABLE", None)
    env.pop("MESA_GLSL_CACHE_DISABLE", None)
    game = s.game = xdrive.Game(s.server, on_full_disk(256 << 10, 0, mount, [s.args.program]),
                                s.workdir(), env)
    try:
        game.answer(game.wait_question(), yes=False)
        window = game.wait_main_window((484, 448))
    except xdrive.DriveError as e:
        s.fail("with the cache disk full: %s\n%s" % (e, game.output()))
        return
    s.rest_pointer(window)
    s.caption_becomes(window, "Quorvale - 25, -5.5")
    s.check_world_and_title(s.settled_shot("full-cache-disk", window),
                            "the first view with the cache disk full")
    s.server.press("Escape")
    s.check_exit(True, "Esc with the cache disk full")
    said = game.output()
    s.check("the shader cache is off for this run, as %s has no room" % mount in said and
            "nothing else changes" in said,
            "standard error says the shader cache is off, and why:\n" + said)


def launcher_says_why(s, launcher, mount, free_kib, model, wanted, what):
    env = dict(s.server.env, XDG_CACHE_HOME=mount, LIST="1")
    # No display: the launcher says it on standard error alone, as from a
    # terminal (the box it shows besides is the import scenario's).
    env.pop("DISPLAY", None)
    done = subprocess.run(on_full_disk(256 << 10, free_kib, mount, [launcher, model]),
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, env=env, timeout=120)
    listed = done.stdout.split("--- worlds:\n", 1)
    s.check(done.returncode == 1 and wanted in done.stderr,
            "%s: the launcher ends with status 1 saying %r, not %d %r"
            % (what, wanted, done.returncode, done.stderr))
    s.check(len(listed) == 2 and listed[1].strip() == "",
            "%s: nothing is left in the cache: %r" % (what, done.stdout))


def body(s):
    needs(shutil.which("unshare"), "unshare (util-linux) is installed")
    s.x_server()
    mount = os.path.join(s.server.tmp, "cache")
    os.makedirs(mount)
    ok, why = can_mount(s.server.tmp)
    needs(ok, "a small file system can be mounted in a namespace of the test's own: " + why)
    program_plays(s, mount)
    launcher = install(s)
    if launcher is None:
        return
    model = os.path.join(s.server.tmp, "grid.obj")
    grid_obj(model, 60)
    launcher_says_why(s, launcher, mount, 0, model,
                      "quorvale: %s cannot be imported: the disk of %s/quorvale/worlds is full"
                      % (model, mount), "no room at all")
    launcher_says_why(s, launcher, mount, 96, model, "No space left on device",
                      "room that runs out during the import")


if __name__ == "__main__":
    Scenario("reliability-disk").run(body)
