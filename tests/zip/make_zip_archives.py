#!/usr/bin/env python3
"""Builds the ZIP test archives with tools written elsewhere: Python's zipfile
and Info-ZIP zip. Damaged variants are made by patching bytes of good archives.

    make_zip_archives.py OUTDIR

Writes OUTDIR/<name>.zip and, for archives made from files, the files
themselves under OUTDIR/src/<name>/ so tests can compare what was extracted.
"""
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

DOS_TIME = (2021, 3, 4, 5, 6, 8)
UNIX_FILE = 3
UNIX_DIR_MODE = (0o40755 << 16) | 0x10


def text_lines(count, tag):
    return "".join(f"{tag} line {i:05d}: the quick brown fox jumps over the lazy dog\n" for i in range(count)).encode()


def noise(size, seed):
    rng = random.Random(seed)
    return bytes(rng.getrandbits(8) for _ in range(size))


def info(name, system=UNIX_FILE, attr=(0o100644 << 16), method=zipfile.ZIP_DEFLATED, extra=b"", when=DOS_TIME):
    zi = zipfile.ZipInfo(name, when)
    zi.create_system = system
    zi.external_attr = attr
    zi.compress_type = method
    zi.extra = extra
    return zi


def write_tree(root, files):
    """files: {relative path: bytes or None for a directory}"""
    for rel, data in files.items():
        path = os.path.join(root, rel)
        if data is None:
            os.makedirs(path, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


MIXED = {
    "stored.txt": b"stored entry, copied as is\n",
    "deflated.txt": text_lines(3000, "deflated"),
    "noise.bin": noise(70000, 1),
    "dir/sub/nested.txt": b"nested file\n",
    "empty.txt": b"",
    "ro.txt": b"mode 0444\n",
    "rw.txt": b"mode 0644\n",
    "\u6570\u636e/\u6587\u4ef6.txt": "\u6f9c\u542f".encode("utf-8"),
}


def make_mixed(out):
    write_tree(os.path.join(out, "src", "mixed"), MIXED)
    with zipfile.ZipFile(os.path.join(out, "mixed.zip"), "w") as z:
        z.writestr(info("stored.txt", method=zipfile.ZIP_STORED), MIXED["stored.txt"])
        z.writestr(info("deflated.txt"), MIXED["deflated.txt"])
        z.writestr(info("noise.bin"), MIXED["noise.bin"])
        z.writestr(info("dir/", attr=UNIX_DIR_MODE, method=zipfile.ZIP_STORED), b"")
        z.writestr(info("dir/sub/nested.txt"), MIXED["dir/sub/nested.txt"])
        z.writestr(info("empty.txt"), b"")
        z.writestr(info("ro.txt", attr=0o100444 << 16), MIXED["ro.txt"])
        z.writestr(info("rw.txt", attr=0o100644 << 16), MIXED["rw.txt"])
        name = "\u6570\u636e/\u6587\u4ef6.txt"
        z.writestr(info(name), MIXED[name])


def make_infozip(out):
    src = os.path.join(out, "src", "infozip")
    write_tree(src, {
        "readme.txt": text_lines(800, "readme"),
        "bin/tool.bin": noise(50000, 2),
        "bin/more.bin": noise(90000, 3),
        "docs/ro.txt": b"read-only on the Unix side\n",
        "docs/empty.txt": b"",
        "docs/sub": None,
    })
    os.chmod(os.path.join(src, "docs", "ro.txt"), 0o444)
    for dirpath, dirnames, filenames in os.walk(src):
        for n in dirnames + filenames:
            os.utime(os.path.join(dirpath, n), (1600000000, 1600000001))
    target = os.path.abspath(os.path.join(out, "infozip.zip"))
    subprocess.run(["zip", "-q", "-r", target, ".", "-n", ".bin"], cwd=src, check=True)
    # Written to a pipe, zip cannot seek back: every entry gets a data descriptor.
    with open(os.path.join(out, "infozip_stream.zip"), "wb") as f:
        zipped = subprocess.run(["zip", "-q", "-r", "-", ".", "-n", ".bin"], cwd=src, check=True,
                                stdout=subprocess.PIPE).stdout
        f.write(zipped)
    # Encrypted with a real password: the empty one does not match it.
    subprocess.run(["zip", "-q", "-P", "secret", os.path.abspath(os.path.join(out, "secret.zip")), "readme.txt"],
                   cwd=src, check=True)
    # A split archive: the last part holds the directory and names its disk.
    split_dir = os.path.join(out, "split")
    os.makedirs(split_dir, exist_ok=True)
    subprocess.run(["zip", "-q", "-s", "64k", os.path.abspath(os.path.join(split_dir, "split.zip")), "bin/tool.bin",
                    "bin/more.bin", "readme.txt"], cwd=src, check=True)
    shutil.copyfile(os.path.join(split_dir, "split.zip"), os.path.join(out, "split.zip"))
    subprocess.run(["zip", "-q", "-fz", os.path.abspath(os.path.join(out, "zip64.zip")), "readme.txt"],
                   cwd=src, check=True)


class Unseekable(io.RawIOBase):
    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def make_python_stream(out):
    sink = Unseekable()
    with zipfile.ZipFile(sink, "w") as z:
        z.writestr(info("stored.txt", method=zipfile.ZIP_STORED), MIXED["stored.txt"])
        z.writestr(info("deflated.txt"), MIXED["deflated.txt"])
    with open(os.path.join(out, "python_stream.zip"), "wb") as f:
        f.write(bytes(sink.data))


def make_dos_attributes(out):
    with zipfile.ZipFile(os.path.join(out, "dos_attributes.zip"), "w") as z:
        for name, host, attr in [
            ("plain.txt", 0, 0x00), ("readonly.txt", 0, 0x01), ("hidden.txt", 0, 0x02), ("system.txt", 0, 0x04),
            ("archive.txt", 0, 0x20), ("all.txt", 0, 0x27), ("ntfs_ro.txt", 11, 0x21), ("vfat_hidden.txt", 14, 0x22),
            ("hpfs_ro.txt", 7, 0x01), ("dosdir", 0, 0x10), ("dosdir2/", 0, 0x30),
        ]:
            z.writestr(info(name, system=host, attr=attr), b"" if attr & 0x10 else name.encode())


def ut_block(flags, *times, size=None):
    body = bytes([flags]) + b"".join(struct.pack("<i", t) for t in times)
    return struct.pack("<HH", 0x5455, len(body) if size is None else size) + body


UT_WRITE, UT_ACCESS, UT_CREATE = 1500000000, 1400000000, 1300000000


def make_ut_flags(out):
    other = struct.pack("<HH", 0xCAFE, 3) + b"abc"  # a block to walk past
    cases = {
        "ut_none.txt": b"",
        "ut_w.txt": ut_block(1, UT_WRITE),
        "ut_a.txt": ut_block(2, UT_ACCESS),
        "ut_wa.txt": ut_block(3, UT_WRITE, UT_ACCESS),
        "ut_c.txt": ut_block(4, UT_CREATE),
        "ut_wac.txt": other + ut_block(7, UT_WRITE, UT_ACCESS, UT_CREATE),
        "ut_short.txt": ut_block(7, UT_WRITE) + struct.pack("<HH", 0x7875, 0),  # flags promise more than it holds
    }
    with zipfile.ZipFile(os.path.join(out, "ut_flags.zip"), "w") as z:
        for name, extra in cases.items():
            z.writestr(info(name, extra=extra), name.encode())


def make_unsupported(out):
    with zipfile.ZipFile(os.path.join(out, "unsupported.zip"), "w") as z:
        z.writestr(info("bzip2.txt", method=zipfile.ZIP_BZIP2), text_lines(50, "bzip2"))
        z.writestr(info("after.txt"), b"follows the unsupported entry\n")


def make_names(out):
    with zipfile.ZipFile(os.path.join(out, "traversal.zip"), "w") as z:
        for name in ["C:\\drive.txt", "a\\..\\..\\twoup.txt", "../parent.txt", "/root.txt", "\\\\server\\share.txt",
                     "..\\..\\..\\deep.txt", "x/../y/../z.txt", "C:..\\c.txt", "a/..", "..", "ok/inner.txt"]:
            z.writestr(info(name), name.encode())


def make_long_names(out):
    # A test makes its base directory exactly 100 characters long ('/' included).
    with zipfile.ZipFile(os.path.join(out, "long_names.zip"), "w") as z:
        z.writestr(info("n/" + "x" * 157), b"fits: 259 characters in all")
        z.writestr(info("n/" + "y" * 158), b"one character too long")
        z.writestr(info("z" * 130 + "/" + "z" * 130), b"name itself too long")
        z.writestr(info("short.txt"), b"short")


HOSTILE_PIECES = ["..", ".", "...", "....", ". .", ".. ", " ..", "a", "b c", "\u6587", "C:", "c:", "Z:", ":",
                  "\\", "/", "\\\\", "//", "?", "\\\\?\\", "\\\\.\\", "\\??\\", "UNC", "%2e%2e", "\u2025",
                  "\uff0e\uff0e", "~1", "con", "NUL", "aux.txt", "COM1", "LPT1", "\u202e", "x.", "*", "\t", "\x01"]
HOSTILE_SEPARATORS = ["\\", "/", "", "\\\\", "/./"]


def hostile_names(count, seed=20240131):
    rng = random.Random(seed)
    names = []
    for i in range(count):
        parts = []
        for _ in range(rng.randint(1, 8)):
            parts.append(rng.choice(HOSTILE_PIECES))
            parts.append(rng.choice(HOSTILE_SEPARATORS))
        tail = rng.choice(["", ".", " ", "/", "\\", "..", ":stream"])
        names.append("".join(parts) + f"lanqiesc{i:05d}" + tail)
    return names


def make_hostile(out):
    with zipfile.ZipFile(os.path.join(out, "hostile.zip"), "w", zipfile.ZIP_STORED) as z:
        for i, name in enumerate(hostile_names(3000)):
            directory = i % 5 == 0
            z.writestr(info(name, attr=UNIX_DIR_MODE if directory else 0o100644 << 16, method=zipfile.ZIP_STORED),
                       b"" if directory else b"x")


# --- damaged variants: three entries, the middle one broken -----------------

def three_entries(middle_method=zipfile.ZIP_STORED, middle=b"middle entry data " * 40):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr(info("first.txt"), b"first entry\n")
        z.writestr(info("middle.txt", method=middle_method), middle)
        z.writestr(info("last.txt"), b"last entry\n")
    return bytearray(buf.getvalue())


def entry_offsets(data, name):
    """(local header offset, central header offset, data offset) of an entry."""
    z = zipfile.ZipFile(io.BytesIO(bytes(data)))
    zi = z.getinfo(name)
    local = zi.header_offset
    n, m = struct.unpack_from("<HH", data, local + 26)
    central = data.find(b"PK\x01\x02")
    while data[central + 46:central + 46 + len(name)] != name.encode():
        central = data.find(b"PK\x01\x02", central + 1)
        assert central >= 0, name
    return local, central, local + 30 + n + m


def make_damaged(out):
    variants = {}

    d = three_entries()
    local, central, start = entry_offsets(d, "middle.txt")
    d[local:local + 4] = b"PK\x09\x09"
    variants["bad_local_signature"] = d

    d = three_entries()
    local, central, start = entry_offsets(d, "middle.txt")
    struct.pack_into("<H", d, local + 8, 8)  # local says DEFLATE, central says stored
    variants["local_method_mismatch"] = d

    d = three_entries()
    local, central, start = entry_offsets(d, "middle.txt")
    struct.pack_into("<I", d, local + 14, 0x12345678)
    variants["local_crc_mismatch"] = d

    d = three_entries()
    local, central, start = entry_offsets(d, "middle.txt")
    d[start + 5] ^= 0x20  # stored data no longer matches its CRC
    variants["crc_mismatch"] = d

    d = three_entries(zipfile.ZIP_DEFLATED, text_lines(400, "middle"))
    local, central, start = entry_offsets(d, "middle.txt")
    d[start:start + 8] = b"\xff" * 8  # block type 3 does not exist
    variants["corrupt_deflate"] = d

    d = three_entries()
    local, central, start = entry_offsets(d, "middle.txt")
    for at in (local + 18, central + 20):  # compressed size past the end of the file
        struct.pack_into("<I", d, at, 0x7ffffff0)
    variants["size_beyond_file"] = d

    d = three_entries(zipfile.ZIP_DEFLATED, text_lines(400, "middle"))
    local, central, start = entry_offsets(d, "middle.txt")
    for at in (local + 22, central + 24):  # declares less than the stream holds
        struct.pack_into("<I", d, at, 1000)
    variants["uncompressed_too_small"] = d

    d = three_entries()
    local, central, start = entry_offsets(d, "middle.txt")
    d[central:central + 4] = b"PK\x09\x09"
    variants["bad_central_record"] = d

    d = three_entries()
    end = d.rfind(b"PK\x05\x06")
    struct.pack_into("<I", d, end + 16, len(d))  # directory offset past the end record
    variants["directory_outside"] = d

    for name, data in variants.items():
        with open(os.path.join(out, name + ".zip"), "wb") as f:
            f.write(data)

    good = open(os.path.join(out, "mixed.zip"), "rb").read()
    with open(os.path.join(out, "truncated.zip"), "wb") as f:
        f.write(good[:len(good) * 3 // 5])
    with open(os.path.join(out, "not_a_zip.zip"), "wb") as f:
        f.write(b"<html><body>404 Not Found</body></html>\n" * 4)
    with zipfile.ZipFile(os.path.join(out, "empty.zip"), "w"):
        pass


# --- hand-made archives for the streaming reader: what the local headers and
# the central directory may say differently -------------------------------

STREAM_FILES = [("one.txt", b"first entry of the stream\n" * 20), ("two.bin", noise(5000, 7)),
                ("three.txt", b"last entry\n")]


def raw_entry(name, data, deflate=True, descriptor=None, sizes_in_local=True):
    """(local header, data and descriptor; the central record's fields)."""
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = raw.compress(data) + raw.flush() if deflate else data
    method, flags, crc = (8 if deflate else 0), (0x08 if descriptor else 0), zlib.crc32(data)
    shown = (crc, len(packed), len(data)) if sizes_in_local else (0, 0, 0)
    local = struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, flags, method, 0x3000, 0x5263, *shown, len(name), 0)
    local += name.encode() + packed
    if descriptor == "signed":
        local += struct.pack("<IIII", 0x08074B50, crc, len(packed), len(data))
    elif descriptor == "bare":
        local += struct.pack("<III", crc, len(packed), len(data))
    return local, (name, flags, method, crc, len(packed), len(data))


def raw_zip(entries, order=None, extra_records=(), rename=None, prefix=b"", comment=b"", tail=b""):
    """entries: raw_entry results. order: the central directory's order of
    indexes (and repeats); rename: {index: central name}."""
    body, offsets = bytearray(prefix), []
    for local, _ in entries:
        offsets.append(len(body))
        body += local
    directory = bytearray()
    indexes = list(order if order is not None else range(len(entries))) + list(extra_records)
    for i in indexes:
        name, flags, method, crc, packed, size = entries[i][1]
        name = (rename or {}).get(i, name).encode()
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0x3000, 0x5263, crc, packed,
                                 size, len(name), 0, 0, 0, 0, 0x20, offsets[i]) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(indexes), len(indexes), len(directory), len(body),
                      len(comment)) + comment
    return bytes(body + directory + end + tail)


def make_stream_cases(out):
    entries = [raw_entry(name, data) for name, data in STREAM_FILES]
    cases = {
        "stream_plain": raw_zip(entries),
        "stream_comment": raw_zip(entries, comment=b"an archive comment"),
        "stream_trailing_bytes": raw_zip(entries, tail=b"bytes after the end record"),
        "stream_prefixed": raw_zip(entries, prefix=b"MZ a stub before the first entry\0" * 4),
        "stream_order": raw_zip(entries, order=[0, 2, 1]),
        "stream_missing_record": raw_zip(entries, order=[0, 1]),
        "stream_extra_record": raw_zip(entries, extra_records=[1]),
        "stream_renamed": raw_zip(entries, rename={1: "TWO.bin"}),
        "stream_descriptor_sizes": raw_zip([raw_entry("one.txt", STREAM_FILES[0][1], descriptor="signed"),
                                            raw_entry("two.bin", STREAM_FILES[1][1], False, descriptor="bare"),
                                            raw_entry("three.txt", STREAM_FILES[2][1], descriptor="signed")]),
        "stream_descriptor_no_sizes": raw_zip([entries[0], raw_entry("two.bin", STREAM_FILES[1][1],
                                                                     descriptor="signed", sizes_in_local=False),
                                               entries[2]]),
    }
    for name, data in cases.items():
        with open(os.path.join(out, name + ".zip"), "wb") as f:
            f.write(data)


def main():
    out = sys.argv[1]
    if os.path.isdir(out):
        for root, dirs, files in os.walk(out):
            for n in dirs + files:
                os.chmod(os.path.join(root, n), 0o755)
        shutil.rmtree(out)
    os.makedirs(out)
    make_mixed(out)
    make_infozip(out)
    make_python_stream(out)
    make_dos_attributes(out)
    make_ut_flags(out)
    make_unsupported(out)
    make_names(out)
    make_long_names(out)
    make_hostile(out)
    make_damaged(out)
    make_stream_cases(out)
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("ok\n")


if __name__ == "__main__":
    main()
