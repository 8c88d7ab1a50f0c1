"""Two fixtures written a second apart, the way the tests write them, must be the same bytes."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile


def package(folder):
    part = os.path.join(folder, "part.xml")
    with open(part, "w") as f:
        f.write("<p>written just now</p>")
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", "<Types/>")
        z.write(part, "word/part.xml")
    return buffer.getvalue()


def picture(folder, name):
    out = os.path.join(folder, name)
    subprocess.run(["convert", "-size", "8x8", "xc:red", out], check=True)
    with open(out, "rb") as f:
        return f.read()


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        first = package(folder)
        first_picture = picture(folder, "a.png") if shutil.which("convert") else None
        time.sleep(2.1)  # the DOS time in a ZIP entry counts in two-second steps
        if package(folder) != first:
            failures.append("a ZIP package written by Python depends on the moment it is written")
        if first_picture is not None and picture(folder, "b.png") != first_picture:
            failures.append("a PNG written by ImageMagick depends on the moment it is written")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
