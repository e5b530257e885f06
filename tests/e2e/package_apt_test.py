#!/usr/bin/env python3
"""The built Debian package installed on this machine as a user installs
it, `apt-get install ./quorvale_VERSION_ARCH.deb`: the launcher is found on
PATH and `quorvale --version` answers with the project's version, the
manual page is found by man; then `apt-get remove --purge` takes every file
away again, and takes away nothing else: what the package holds and the
folders it writes to are listed before and after. Only those are compared,
so that another program installing packages meanwhile changes nothing the
test sees.

It changes the machine, so it runs only as root and says so when it skips
(status 77); it removes the package again however it ends."""

import fcntl
import io
import os
import signal
import subprocess
import sys
import tarfile

from scenario import Scenario, needs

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


def package_paths(deb):
    """Every file, link and folder the package holds, as installed, and the
    folders among them."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], stdout=subprocess.PIPE,
                         check=True).stdout
    paths, folders = set(), set()
    with tarfile.open(fileobj=io.BytesIO(tar)) as members:
        for member in members:
            path = os.path.normpath("/" + member.name.lstrip("."))
            if path == "/":
                continue
            paths.add(path)
            if member.isdir():
                folders.add(path)
    return paths, folders


def watched_folders(paths, folders):
    """The folders the package writes to: its own and those that hold its
    files (where the menu, icon and manual triggers write their caches too),
    and dpkg's record of it."""
    return {os.path.dirname(p) for p in paths} | folders | {"/var/lib/dpkg/info"}


def snapshot(paths, folders):
    """Which of the package's paths exist, and what each watched folder
    holds (one level: its own entries)."""
    seen = {p for p in paths if os.path.lexists(p)}
    for folder in folders:
        if os.path.isdir(folder) and not os.path.islink(folder):
            seen.add(folder)
            for name in os.listdir(folder):
                # dpkg's folder holds every package's records: only ours count.
                if folder == "/var/lib/dpkg/info" and not name.startswith("quorvale."):
                    continue
                seen.add(os.path.join(folder, name))
    return seen


def owners(paths):
    """The packages other than ours that own each of `paths`, by dpkg's
    records now: path -> set of package names (empty for none)."""
    found = {p: set() for p in paths}
    listed = sorted(paths)
    for i in range(0, len(listed), 500):
        done = run(["dpkg-query", "-S"] + listed[i:i + 500])
        for line in done.stdout.splitlines():
            names, sep, path = line.partition(": ")
            if sep and path in found:
                found[path] |= {n.strip().split(":")[0] for n in names.split(",")} - {"quorvale"}
    return found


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

    paths, own_folders = package_paths(deb)
    folders = watched_folders(paths, own_folders)
    before = snapshot(paths, folders)
    owned_before = owners(before)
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

    after = snapshot(paths, folders)
    # Another user of this machine may install or remove packages while the
    # test runs: what another package owns now came with it, and what such
    # a package owned before and none owns now went with it. Neither is a
    # trace of ours.
    added = after - before
    owned_now = owners(added | (before - after))
    added = {p for p in added if not owned_now[p]}
    s.check(not added, "the removal leaves no file behind: %s" % sorted(added))
    gone = {p for p in before - after if owned_now[p] or not owned_before[p]}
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
