#!/usr/bin/env python3
"""The built Debian package installed on this machine as a user installs
it, `apt-get install ./quorvale_VERSION_ARCH.deb`: the launcher is found on
PATH and `quorvale --version` answers with the project's version, the
manual page is found by man; then `apt-get remove --purge` takes every file
away again, which a list of the files before and after shows.

It changes the machine, so it runs only as root and says so when it skips
(status 77); it removes the package again however it ends."""

import fcntl
import os
import signal
import subprocess
import sys

from scenario import Scenario, needs

# Where the package, dpkg and the triggers it sets off (menu and icon
# caches, manual index) write.
WATCHED = ["/usr", "/etc", "/opt", "/var/lib/dpkg/info", "/var/games"]
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=120"]


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, **kw)


def installed():
    done = run(["dpkg-query", "-W", "-f", "${Status}", "quorvale"])
    return done.returncode == 0 and "installed" in done.stdout.split()


def purge():
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    return run(APT + ["remove", "--purge", "quorvale"], env=env)


def files():
    found = set()
    for top in WATCHED:
        for folder, dirs, names in os.walk(top):
            found.add(folder)
            found.update(os.path.join(folder, n) for n in names)
            # Links to folders are listed, not followed.
            found.update(os.path.join(folder, d) for d in dirs
                         if os.path.islink(os.path.join(folder, d)))
    return found


def owned_by_others(paths):
    """The paths that another package owns: another user of this machine
    may install something while the test runs, which is no trace of ours."""
    owned = set()
    for path in paths:
        done = run(["dpkg-query", "-S", path])
        if done.returncode == 0 and not done.stdout.startswith("quorvale:"):
            owned.add(path)
    return owned


def body(s):
    deb = s.args.deb
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    # Only the package itself may come in: dependencies apt would add would
    # stay after the removal and blur the comparison. The plan is that of
    # the install below, which leaves what the package only recommends.
    plan = run(APT + ["-s", "install", "--no-install-recommends", deb], env=env)
    extra = [line.split()[1] for line in plan.stdout.splitlines()
             if line.startswith("Inst ") and line.split()[1] != "quorvale"]
    needs(plan.returncode == 0 and not extra,
          "apt-get would also install %s; run scripts/deps first:\n%s" % (extra, plan.stdout))

    before = files()
    try:
        done = run(APT + ["install", "--no-install-recommends", deb], env=env)
        if not s.check(done.returncode == 0 and installed(),
                       "apt-get install %s works:\n%s" % (deb, done.stdout)):
            return
        listed = run(["dpkg-query", "-L", "quorvale"]).stdout.split("\n")
        s.check("/usr/games/quorvale" in listed and
                "/usr/libexec/quorvale/quorvale" in listed,
                "dpkg lists the launcher and the program:\n" + "\n".join(listed))

        # Debian's PATH for users holds /usr/games; a root shell's may not.
        path = os.environ.get("PATH", "/usr/bin:/bin").split(":")
        if "/usr/games" not in path:
            path.append("/usr/games")
        user_env = dict(os.environ, PATH=":".join(path))
        user_env.pop("DISPLAY", None)
        version = run(["quorvale", "--version"], env=user_env, cwd="/", timeout=60)
        s.check(version.returncode == 0 and version.stdout == "Quorvale %s\n" % s.args.version,
                "quorvale --version from PATH prints \"Quorvale %s\" and ends with 0, not "
                "%r (status %s)" % (s.args.version, version.stdout, version.returncode))
        where = run(["man", "-w", "6", "quorvale"]).stdout.strip()
        s.check(where == "/usr/share/man/man6/quorvale.6.gz",
                "man finds quorvale(6) in the installed package: %r" % where)
    finally:
        removed = purge()
        s.check(removed.returncode == 0 and not installed(),
                "apt-get remove --purge quorvale works:\n" + removed.stdout)

    after = files()
    added = after - before
    added -= owned_by_others(added)
    s.check(not added, "the removal leaves no file behind: %s" % sorted(added))
    gone = before - after
    s.check(not gone, "install and removal take away no file that was there: %s"
            % sorted(gone)[:20])


def main():
    needs(os.geteuid() == 0,
          "installing a package system-wide needs root; this test runs as uid %d" % os.geteuid())
    scenario = Scenario("package-apt", needs_program=False)
    if not scenario.args.deb or not scenario.args.version:
        raise SystemExit("--deb and --version are needed")
    # A timeout's SIGTERM still runs the removal above.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    # Two runs at once (two build folders) would see each other's files.
    lock = open("/run/lock/quorvale-package-test.lock", "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    if installed():
        print("quorvale was installed before the test, from an earlier run cut short; "
              "removing it first", flush=True)
        purge()
    scenario.run(body)


if __name__ == "__main__":
    main()
