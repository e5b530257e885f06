#!/usr/bin/env python3
"""The wine tier's prefix, made afresh once per run: wine's own set-up, then
the settings every scenario runs under. Each scenario works on a copy of
it (wine_scenario.copy_prefix), so none sees another's traces.

Wine draws the Windows frame around its windows itself (Decorated=N): on
a server without a window manager the frame would otherwise be there for
Windows, which places the zero point by it, and missing on the screen."""

import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_scenario import end_wine_server, needs, wine_env, xdrive  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--template", required=True)
    parser.add_argument("--wine", default="/usr/lib/wine/wine64")
    parser.add_argument("--wineserver", default="/usr/lib/wine/wineserver")
    args = parser.parse_args()
    needs(os.access(args.wine, os.X_OK), "wine64 (%s)" % args.wine)
    template = os.path.abspath(args.template)
    shutil.rmtree(template, ignore_errors=True)
    os.makedirs(os.path.dirname(template), exist_ok=True)
    server = xdrive.XServer()
    env = wine_env(template, server.env)
    failed = None
    try:
        steps = [["wineboot", "--init"],
                 ["reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Decorated",
                  "/d", "N", "/f"]]
        for step in steps:
            done = subprocess.run([args.wine] + step, env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  timeout=180)
            if done.returncode != 0:
                failed = "%s: status %d\n%s" % (" ".join(step), done.returncode, done.stdout)
                break
        # Everything written to disk before anyone copies it.
        subprocess.run([args.wineserver, "-w"], env=env, timeout=120, check=False)
    finally:
        end_wine_server(args.wineserver, template)
        server.close()
    if failed is None and not os.path.isfile(os.path.join(template, "system.reg")):
        failed = "wineboot left no registry in " + template
    if failed:
        sys.exit("FAIL: " + failed)
    print("the wine prefix is in " + template)


if __name__ == "__main__":
    main()
