#!/usr/bin/env python3
"""The installed launcher ended while it imports a model: SIGTERM, SIGINT
and SIGHUP end it promptly by that signal, the importer and its reader
end with it, and no work folder or world is left in the cache; SIGKILL,
which nothing can catch, still ends the importer and its reader, and the
work folder it leaves is cleared by the next launch. The importer and
the reader are stopped (SIGSTOP) before the launcher is signalled, so
that only the launcher's end can end them, as after Ctrl-Z."""

import os
import signal
import subprocess
import time

from scenario import Scenario, xdrive

PROMPTLY = 10.0  # seconds: a generous margin, nowhere near the machine's speed
TRIANGLES = 1 << 22  # some seconds of reading on any machine


def install(s):
    prefix = s.install()
    return prefix and os.path.join(prefix, "bin", "quorvale")


def large_stl(path):
    """A binary STL of millions of triangles, all zero: a sparse file that
    takes no room on disk but seconds to read."""
    with open(path, "wb") as f:
        f.write(b"slow model".ljust(80, b" "))
        f.write(TRIANGLES.to_bytes(4, "little"))
        f.truncate(84 + 50 * TRIANGLES)


def children(pid, name="quorvale-import"):
    """The live processes named `name` whose parent is `pid`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        named = stat[stat.index("(") + 1:stat.rindex(")")]
        if int(fields[1]) == pid and fields[0] != "Z" and named == name:
            found.append(int(entry))
    return found


def wait_for(what, test, timeout):
    """What `test` gives once it gives something, or None after `timeout`."""
    try:
        return xdrive.poll(what, test, timeout)
    except xdrive.DriveError:
        return None


def importing(s, launcher, model, env):
    """The launcher started on `model`, once its importer's reader reads:
    (launcher, importer pid, reader pid), or None."""
    proc = subprocess.Popen([launcher, model], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                            start_new_session=True)

    def reading():
        for importer in children(proc.pid):
            readers = children(importer)
            if readers:
                return importer, readers[0]
        return None

    found = wait_for("the reader", reading, 60)
    if not s.check(found is not None, "the launcher's importer starts its reader"):
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        return None
    return (proc,) + found


HELD = []


def hold(*pids):
    for pid in pids:
        os.kill(pid, signal.SIGSTOP)
        HELD.append(pid)


def release_held():
    """Whatever the test stopped and the launcher left is ended."""
    for pid in HELD:
        if not xdrive.gone(pid):
            os.kill(pid, signal.SIGKILL)


def leftovers(worlds):
    return sorted(os.listdir(worlds)) if os.path.isdir(worlds) else []


def body(s):
    try:
        signalled(s)
    finally:
        release_held()


def signalled(s):
    s.x_server()
    launcher = install(s)
    if launcher is None:
        return
    model = os.path.join(s.server.tmp, "slow.stl")
    large_stl(model)
    cache = os.path.join(s.server.tmp, "cache")
    worlds = os.path.join(cache, "quorvale", "worlds")
    env = dict(s.server.env, XDG_CACHE_HOME=cache)
    env.pop("DISPLAY", None)  # no box: the run ends with the signal alone

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        name = signal.Signals(sig).name
        started = importing(s, launcher, model, env)
        if started is None:
            continue
        proc, importer, reader = started
        # Held where they are, so that neither can end of itself meanwhile.
        hold(importer, reader)
        s.check(any(n.startswith(".import-") for n in leftovers(worlds)),
                "%s: the import works in a folder of its own" % name)
        proc.send_signal(sig)
        try:
            status = proc.wait(timeout=PROMPTLY)
        except subprocess.TimeoutExpired:
            s.fail("%s did not end the launcher" % name)
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            continue
        err = proc.stderr.read().decode(errors="replace")
        s.check(status == -sig, "%s ends the launcher by that signal, not status %s (%s)"
                % (name, status, err))
        s.check(wait_for("the importer to end", lambda: xdrive.gone(importer) and xdrive.gone(reader),
                         PROMPTLY),
                "%s: the importer and its reader end with the launcher" % name)
        s.check(leftovers(worlds) == [], "%s: nothing is left in the cache: %r"
                % (name, leftovers(worlds)))
        proc.stdout.close()
        proc.stderr.close()

    started = importing(s, launcher, model, env)
    if started is None:
        return
    proc, importer, reader = started
    hold(importer, reader)
    proc.kill()
    proc.wait()
    proc.stdout.close()
    proc.stderr.close()
    s.check(wait_for("the importer to end", lambda: xdrive.gone(importer) and xdrive.gone(reader),
                     PROMPTLY),
            "SIGKILL: the importer and its reader end with the launcher")
    left = [n for n in leftovers(worlds) if n.startswith(".import-")]
    s.check(len(left) == 1, "SIGKILL leaves the one work folder it cannot clear: %r" % left)
    # Over a minute old (its time set back an hour), the next launch clears it; a
    # model that is no model makes that launch short.
    hour_ago = time.time() - 3600
    for n in left:
        os.utime(os.path.join(worlds, n), (hour_ago, hour_ago))
    empty = os.path.join(s.server.tmp, "empty.obj")
    open(empty, "w").close()
    done = subprocess.run([launcher, empty], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, env=env, timeout=60)
    s.check(done.returncode == 1 and "the file is empty" in done.stderr,
            "a file that is no model: status 1 and the importer's line, not %d %r"
            % (done.returncode, done.stderr))
    s.check(leftovers(worlds) == [], "the next launch clears what SIGKILL left: %r"
            % leftovers(worlds))


if __name__ == "__main__":
    Scenario("reliability-launcher-signals").run(body)
