#!/usr/bin/env python3
"""Writes a package-like ZIP archive of about SIZE MiB with Python's zipfile:
text and binaries compressed with DEFLATE, already-compressed files stored,
in folders, with sizes from a few KiB to several MiB. Same seed, same bytes.

    make_bench_zip.py OUT.zip SIZE_MIB
"""
import random
import sys
import zipfile

WORDS = ("quote market index open close high low volume turnover price change ratio board sector "
         "stock fund bond futures option warrant trade order bid ask depth level chart minute day week").split()


def text_block(rng, size):
    lines = []
    total = 0
    while total < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14))) + f" {rng.randint(0, 99999)}\n"
        lines.append(line)
        total += len(line)
    return "".join(lines).encode()[:size]


def binary_block(rng, size):
    # Code-like bytes: short repeats, small alphabets, zero runs, noise.
    out = bytearray()
    while len(out) < size:
        kind = rng.randrange(4)
        if kind == 0 and len(out) > 4096:
            start = rng.randrange(len(out) - 4096)
            out += out[start:start + rng.randint(16, 256)]
        elif kind == 1:
            out += bytes(rng.randint(16, 128))
        elif kind == 2:
            out += bytes(rng.choice(b"\x48\x89\x8b\xe8\xc3\x00\xff\x24") for _ in range(rng.randint(16, 64)))
        else:
            out += rng.randbytes(rng.randint(8, 64))
    return bytes(out[:size])


def main():
    out, size_mib = sys.argv[1], int(sys.argv[2])
    target = size_mib * 1024 * 1024
    rng = random.Random(1234)
    text = text_block(rng, 4 * 1024 * 1024)
    binary = binary_block(rng, 4 * 1024 * 1024)
    written = 0
    index = 0
    with zipfile.ZipFile(out, "w", allowZip64=False) as z:
        while written < target:
            kind = index % 3
            small = rng.random() < 0.85
            size = rng.randint(2, 64) * 1024 if small else rng.randint(1, 8) * 1024 * 1024
            size = min(size, target - written) or 1
            folder = f"bin/part{index % 17}" if kind == 1 else f"data/set{index % 23}"
            if kind == 0:
                name, method = f"{folder}/doc{index}.txt", zipfile.ZIP_DEFLATED
                start = rng.randrange(len(text) - min(size, len(text)) + 1)
                data = (text[start:] + text)[:size] if size > len(text) - start else text[start:start + size]
            elif kind == 1:
                name, method = f"{folder}/module{index}.dll", zipfile.ZIP_DEFLATED
                start = rng.randrange(len(binary) - min(size, len(binary)) + 1)
                data = (binary[start:] + binary)[:size] if size > len(binary) - start else binary[start:start + size]
            else:
                name, method = f"{folder}/picture{index}.jpg", zipfile.ZIP_STORED
                data = rng.randbytes(size)
            while len(data) < size:
                data += data[:size - len(data)]
            info = zipfile.ZipInfo(name, (2024, 1, 31, 9, 5, 6))
            info.compress_type = method
            info.external_attr = 0o100644 << 16
            z.writestr(info, data)
            written += size
            index += 1
    print(f"{out}: {index} entries, {written} bytes uncompressed")


if __name__ == "__main__":
    main()
