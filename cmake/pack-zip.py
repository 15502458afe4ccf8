#!/usr/bin/env python3
"""Packs files into a ZIP archive that depends on their names and bytes only:
  pack-zip.py OUT.zip ROOT NAME...
NAMEs are relative to ROOT and stored in sorted order, deflated, each with the
same time and permissions, so a checkout's file times never change the
archive (nor the executable that carries it)."""
import sys
import zipfile

FIXED_TIME = (2000, 1, 1, 0, 0, 0)


def main():
    out, root, names = sys.argv[1], sys.argv[2], sorted(set(sys.argv[3:]))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, FIXED_TIME)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o100644 << 16
            entry.create_system = 3
            with open("%s/%s" % (root, name), "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
