#!/usr/bin/env python3
"""The built Debian package, unpacked with dpkg-deb -x: Debian's games
layout, a menu entry and AppStream metadata that their validators pass, a
manual page that man renders without warnings and that covers what a user
looks for, the MIT licence in the copyright file, and dependencies on the
font and the GL driver beside the computed ones."""

import os
import re
import shutil
import stat
import subprocess
import tempfile

from scenario import Scenario

LAUNCHER = "usr/games/quorvale"
PROGRAM = "usr/libexec/quorvale/quorvale"
DESKTOP = "usr/share/applications/quorvale.desktop"
METAINFO = "usr/share/metainfo/org.quorvale.Quorvale.metainfo.xml"
MANPAGE = "usr/share/man/man6/quorvale.6.gz"
COPYRIGHT = "usr/share/doc/quorvale/copyright"
LAYOUT = [
    LAUNCHER,
    PROGRAM,
    "usr/share/games/quorvale/data/world.txt",
    "usr/share/games/quorvale/data/ODD.BMP",
    "usr/share/games/quorvale/data/LIGHTS.BMP",
    DESKTOP,
    "usr/share/icons/hicolor/scalable/apps/quorvale.svg",
    MANPAGE,
    METAINFO,
    COPYRIGHT,
]

# What a reader of the manual looks for, in the words it should use.
MANUAL = ["NAME", "SYNOPSIS", "OPTIONS", "CONTROLS", "WORLD FORMAT", "FILES",
          "EXIT STATUS", "--help", "--version", "--check", "FOLDER", "NUMPOLLIES",
          "F1", "/usr/games/quorvale", "/usr/libexec/quorvale/quorvale",
          "/usr/share/games/quorvale/data/"]


def run(argv, **kw):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, **kw)


def body(s, root):
    deb = s.args.deb
    done = run(["dpkg-deb", "-x", deb, root])
    if not s.check(done.returncode == 0, "dpkg-deb -x unpacks the package:\n" + done.stdout):
        return

    for item in LAYOUT:
        s.check(os.path.isfile(os.path.join(root, item)), "the package holds /" + item)
    for item in (LAUNCHER, PROGRAM):
        path = os.path.join(root, item)
        s.check(os.path.isfile(path) and os.stat(path).st_mode & stat.S_IXOTH,
                "/%s is executable for everyone" % item)
    with open(os.path.join(root, PROGRAM), "rb") as f:
        s.check(f.read(4) == b"\x7fELF", "/%s is the compiled program" % PROGRAM)
    outside = [os.path.relpath(os.path.join(d, n), root)
               for d, _, names in os.walk(root) for n in names
               if not os.path.relpath(d, root).startswith("usr")]
    s.check(not outside, "every file lies under /usr: %r" % outside)

    fields = run(["dpkg-deb", "-f", deb, "Version", "Section", "Depends", "Recommends"]).stdout
    s.check("Version: %s\n" % s.args.version in fields,
            "the package's version is the project's, %s:\n%s" % (s.args.version, fields))
    s.check("Section: games" in fields, "the package is filed under games:\n" + fields)
    for wanted in ("fonts-dejavu-core", "libgl1-mesa-dri | libglx-vendor", "libsdl2-2.0-0"):
        s.check(wanted in fields, "the package depends on %s:\n%s" % (wanted, fields))
    # What SDL's message boxes fall back to: without either no box can show.
    s.check(re.search(r"^Recommends: .*\bxfonts-base\b", fields, re.M) and
            re.search(r"^Recommends: .*\bzenity\b", fields, re.M),
            "the package recommends xfonts-base and zenity:\n" + fields)

    desktop = run(["desktop-file-validate", os.path.join(root, DESKTOP)])
    s.check(desktop.returncode == 0 and not desktop.stdout.strip(),
            "desktop-file-validate passes the menu entry without a word:\n" + desktop.stdout)
    appstream = run(["appstreamcli", "validate", "--no-net", os.path.join(root, METAINFO)])
    s.check(appstream.returncode == 0,
            "appstreamcli validate --no-net passes the metadata:\n" + appstream.stdout)
    # validate-tree also checks that the menu entry the metadata names as
    # its launchable is installed beside it.
    appstream = run(["appstreamcli", "validate-tree", "--no-net", root])
    s.check(appstream.returncode == 0,
            "appstreamcli validate-tree --no-net passes:\n" + appstream.stdout)
    with open(os.path.join(root, METAINFO), encoding="utf-8") as f:
        metainfo = f.read()
    for wanted in ("<summary>", "<description>", '<content_rating type="oars-1.1"',
                   "<project_license>MIT</project_license>",
                   "<metadata_license>FSFAP</metadata_license>",
                   '<launchable type="desktop-id">quorvale.desktop</launchable>',
                   '<release version="%s"' % s.args.version):
        s.check(wanted in metainfo, "the metadata holds " + wanted)

    # The licence: the project's files under MIT with the licence's text,
    # given once, in the copyright file and not in a second copy beside it.
    with open(os.path.join(root, COPYRIGHT), encoding="utf-8") as f:
        copyright_text = f.read()
    paragraphs = [p for p in copyright_text.split("\n\n") if p.strip()]
    licence_of = {}
    for p in paragraphs:
        fields = dict(re.findall(r"^(Files|License): *(.*)$", p, re.M))
        if "Files" in fields:
            licence_of[fields["Files"]] = fields.get("License")
    for files in ("*", "data/*"):
        s.check(licence_of.get(files) == "MIT",
                "the copyright file licenses %s under MIT: %r" % (files, licence_of))
    mit_text = [p for p in paragraphs if p.startswith("License: MIT\n")]
    s.check(len(mit_text) == 1 and "Permission is hereby granted, free of charge" in mit_text[0]
            and "2026 the Quorvale developers" in copyright_text,
            "the copyright file gives the MIT licence's text and the project's notice")
    docs = sorted(os.listdir(os.path.join(root, "usr/share/doc/quorvale")))
    s.check(not [n for n in docs if n.upper().startswith(("LICENSE", "LICENCE", "COPYING"))],
            "the package's documentation folder holds no second licence: %r" % docs)

    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    page = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                           os.path.join(root, MANPAGE)], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, env=env)
    s.check(page.returncode == 0 and not page.stderr.strip(),
            "man renders quorvale(6) without warnings:\n" + page.stderr)
    text = run(["man", "-l", os.path.join(root, MANPAGE)], env=env).stdout
    text = text.replace("\u2010", "-").replace("\u2212", "-")
    for wanted in MANUAL:
        s.check(wanted in text, "the manual page speaks of %s" % wanted)

    # The unpacked program answers without a display: its version is the
    # project's, and every option its usage lists is in the manual.
    quiet = dict(os.environ)
    quiet.pop("DISPLAY", None)
    launcher = os.path.join(root, LAUNCHER)
    version = run([launcher, "--version"], env=quiet, timeout=60)
    s.check(version.returncode == 0 and version.stdout == "Quorvale %s\n" % s.args.version,
            "the unpacked launcher's --version says \"Quorvale %s\": %r (status %s)"
            % (s.args.version, version.stdout, version.returncode))
    usage = run([launcher, "--help"], env=quiet, timeout=60)
    options = set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", usage.stdout))
    s.check(usage.returncode == 0 and {"--help", "--version", "--check"} <= options,
            "the unpacked launcher's --help lists its options: %r" % usage.stdout)
    for option in sorted(options):
        s.check(re.search(r"(?<![\w-])%s(?![\w-])" % option, text),
                "the manual page explains %s, which --help lists" % option)


def main():
    scenario = Scenario("package-files", needs_program=False)
    if not scenario.args.deb or not scenario.args.version:
        raise SystemExit("--deb and --version are needed")
    root = tempfile.mkdtemp(prefix="quorvale-deb-")
    try:
        scenario.run(lambda s: body(s, root))
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
