#!/usr/bin/env python3
"""Writes a realistic package of about the given size (MB, default 500): the
program, its product folder with media that does not compress and data that
does, and some .dll items, as an old Windows archiver would (deflate, level 6)."""
import os
import random
import sys
import zipfile


def text_pool(rng, size=8_000_000):
    words = ["ejercicio", "lengua", "matemáticas", "alumno", "nivel", "respuesta",
             "completa", "frase", "palabra", "curso", "tema", "lección", "sendara"]
    lines = []
    total = 0
    while total < size:
        line = f"{rng.randint(1, 99999)};" + " ".join(rng.choice(words) for _ in range(12)) + "\r\n"
        lines.append(line)
        total += len(line.encode())
    return "".join(lines).encode()


def text_block(rng, pool, size):
    """A slice of generated exercise lines: compresses like the real data."""
    start = rng.randint(0, len(pool) - size) if size < len(pool) else 0
    return (pool * (size // len(pool) + 1))[start:start + size] if size >= len(pool) else pool[start:start + size]


def main():
    out = sys.argv[1]
    megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    rng = random.Random(2324)
    budget = megabytes * 1_000_000
    pool = text_pool(rng)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr("SendaraWindows23_24.exe", b"MZ" + os.urandom(24_000_000))
        z.writestr("SendaraCore.dll", b"MZ" + os.urandom(8_000_000))
        z.writestr(zipfile.ZipInfo("sendara23_24/"), b"")
        written = 32_000_000
        n = 0
        while written < budget:
            n += 1
            kind = n % 5
            if kind in (0, 1):  # packed media
                size = rng.randint(2_000_000, 12_000_000)
                z.writestr(f"sendara23_24/media/pack{n:03}.pak", os.urandom(size),
                           compress_type=zipfile.ZIP_STORED)
            elif kind in (2, 3):  # exercise data
                size = rng.randint(1_000_000, 8_000_000)
                z.writestr(f"sendara23_24/datos/tema{n:03}.csv", text_block(rng, pool, size))
            else:
                size = rng.randint(500_000, 3_000_000)
                z.writestr(f"sendara23_24/lib/modulo{n:03}.dll", b"MZ" + os.urandom(size))
            written += size


if __name__ == "__main__":
    main()
