#!/usr/bin/env python3
"""Builds the client packages the job tests serve, with Python's zipfile.

    make_packages.py OUTDIR CLIENT_EXE

  full.zip       bin/lanqi.exe (the sample client), md5.txt, script.bat
  no_client.zip  the same without bin/lanqi.exe
  truncated.zip  the first half of full.zip: no central directory
  large.zip      full.zip's files and 6 MiB of incompressible data/filler.bin
                 before them: long enough to download over several connections
  descriptor.zip full.zip written to a pipe: every entry has a data
                 descriptor and no sizes in its local header
"""
import os
import random
import subprocess
import sys
import zipfile

MD5_TEXT = b"0123456789abcdef0123456789abcdef  bin/lanqi.exe\r\n"
SCRIPT = b"@echo off\r\nrem post-install steps of the package\r\n"


def write_package(path, files):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files:
            z.writestr(name, data)


def main():
    out, client = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    with open(client, "rb") as f:
        exe = f.read()
    write_package(os.path.join(out, "full.zip"), [("bin/lanqi.exe", exe), ("md5.txt", MD5_TEXT), ("script.bat", SCRIPT)])
    write_package(os.path.join(out, "no_client.zip"),
                  [("bin/readme.txt", b"no client here\r\n"), ("md5.txt", MD5_TEXT), ("script.bat", SCRIPT)])
    with open(os.path.join(out, "full.zip"), "rb") as f:
        full = f.read()
    with open(os.path.join(out, "truncated.zip"), "wb") as f:
        f.write(full[: len(full) // 2])
    filler = random.Random(6).randbytes(6 * 1024 * 1024)
    files = [("bin/lanqi.exe", exe), ("md5.txt", MD5_TEXT), ("script.bat", SCRIPT)]
    write_package(os.path.join(out, "large.zip"), [("data/filler.bin", filler)] + files)
    # Through a pipe zipfile cannot seek back to the local headers.
    with open(os.path.join(out, "descriptor.zip"), "wb") as f:
        cat = subprocess.Popen(["cat"], stdin=subprocess.PIPE, stdout=f)
        with zipfile.ZipFile(cat.stdin, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in files:
                z.writestr(name, data)
        cat.stdin.close()
        cat.wait()
    with open(os.path.join(out, "md5.txt"), "wb") as f:
        f.write(MD5_TEXT)
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("ok\n")


if __name__ == "__main__":
    main()
