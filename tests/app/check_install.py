#!/usr/bin/env python3
"""Installs the built program into a temporary prefix and starts the installed copy once.

Usage: check_install.py <build-dir> <cmake>

The installed tree must hold the command, the program with its check process and legal texts
beside it, a desktop entry that validates and names only MIME types the system knows, and the
icon the entry names; the command, started in smoke mode, opens and quits with 0.
"""
import os
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def known_mime_types():
    known = set()
    for root in ("/usr/share/mime", "/usr/local/share/mime"):
        types = os.path.join(root, "types")
        aliases = os.path.join(root, "aliases")
        if os.path.exists(types):
            with open(types, encoding="utf-8") as f:
                known.update(line.strip() for line in f if line.strip())
        if os.path.exists(aliases):
            with open(aliases, encoding="utf-8") as f:
                known.update(line.split()[0] for line in f if line.strip())
    return known


def main():
    build, cmake = sys.argv[1], sys.argv[2]
    prefix = tempfile.mkdtemp(prefix="korvex-install-")
    try:
        run = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            fail("cmake --install failed:\n" + run.stdout)

        command = os.path.join(prefix, "bin", "korvex-file-repair")
        if not os.path.islink(command):
            fail("no command link in bin")
        program = os.path.realpath(command)
        folder = os.path.dirname(program)
        if not program.startswith(os.path.realpath(prefix) + os.sep):
            fail("the command points outside the prefix: " + program)
        for name in ("korvex-file-repair", "korvex-output-check"):
            path = os.path.join(folder, name)
            if not os.access(path, os.X_OK):
                fail(name + " is not installed beside the program")
        # The installed program runs only the check program beside it: the build tree's copy,
        # which may be gone or replaced once the program is installed, is not even named in it.
        built_check = os.path.join(os.path.realpath(build), "app", "korvex-output-check")
        with open(os.path.join(folder, "korvex-file-repair"), "rb") as f:
            if built_check.encode() in f.read():
                fail("the installed program names the build tree's check program " + built_check)
        licenses = os.path.join(folder, "licenses")
        if not os.path.isfile(os.path.join(licenses, "LGPL-3.0-only.txt")) or len(os.listdir(licenses)) < 2:
            fail("the legal texts are not installed beside the program")

        entry = os.path.join(prefix, "share", "applications", "korvex-file-repair.desktop")
        if not os.path.isfile(entry):
            fail("no desktop entry")
        check = subprocess.run(["desktop-file-validate", entry], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
        if check.returncode != 0 or check.stdout.strip():
            fail("the desktop entry does not validate:\n" + check.stdout)
        fields = {}
        with open(entry, encoding="utf-8") as f:
            for line in f:
                if "=" in line:
                    key, value = line.rstrip("\n").split("=", 1)
                    fields[key] = value
        if fields.get("Exec", "").split()[0] != "korvex-file-repair":
            fail("the entry does not start the installed command")
        known = known_mime_types()
        unknown = [m for m in fields.get("MimeType", "").split(";") if m and m not in known]
        if unknown:
            fail("MIME types the system does not know: " + ", ".join(unknown))
        icon = os.path.join(prefix, "share", "icons", "hicolor", "256x256", "apps",
                            fields.get("Icon", "") + ".png")
        if not os.path.isfile(icon):
            fail("the icon the entry names is not installed")

        # The installed program on its own: its settings and cache in folders of the test.
        home = os.path.join(prefix, "home")
        os.makedirs(home)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", KORVEX_REPAIR_SMOKE_TEST="1",
                   HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_DATA_HOME=os.path.join(home, "data"))
        started = subprocess.run([command], env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True, timeout=600)
        if started.returncode != 0:
            fail("the installed program exited with %d:\n%s" % (started.returncode, started.stdout))
        print("installed into %s and started once" % prefix)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
