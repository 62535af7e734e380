#!/usr/bin/env python3
"""Draws the launcher's background pictures and packs them as bgskin.zip.

Usage: draw_backgrounds.py OUT_ZIP

Three 720 x 450 block landscapes under skies of their own colours, drawn
here pixel by pixel (no picture from elsewhere) and turned into JPEG by
ImageMagick's convert. The entries carry their folder, bgskin/, as the
launcher unpacks the archive into its run directory.
"""
import random
import subprocess
import sys
import zipfile

WIDTH, HEIGHT, BLOCK = 720, 450, 24


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def scaled(colour, factor):
    return tuple(min(255, round(c * factor)) for c in colour)


def landscape(top, bottom, ground, seed):
    rng = random.Random(seed)
    rows = [bytearray(bytes(mix(top, bottom, y / (HEIGHT - 1))) * WIDTH) for y in range(HEIGHT)]

    def fill(x0, y0, w, h, colour, alpha=1.0):
        for y in range(max(0, y0), min(HEIGHT, y0 + h)):
            row = rows[y]
            for x in range(max(0, x0), min(WIDTH, x0 + w)):
                old = row[3 * x:3 * x + 3]
                row[3 * x:3 * x + 3] = bytes(mix(old, colour, alpha))

    for _ in range(6):  # square clouds
        fill(rng.randrange(680), 30 + rng.randrange(120), 40 + rng.randrange(80), 16, (255, 255, 255), 0.6)
    height = 0
    for x in range(0, WIDTH, BLOCK):
        height = max(-2, min(4, height + rng.randrange(3) - 1))
        y = 330 - height * BLOCK
        fill(x, y, BLOCK, 8, scaled(ground, 1.3))
        fill(x, y + 8, BLOCK, HEIGHT - y, ground)
        fill(x, y, 1, HEIGHT - y, scaled(ground, 0.77))
    ppm = b"P6 %d %d 255\n" % (WIDTH, HEIGHT) + b"".join(rows)
    return subprocess.run(["convert", "ppm:-", "-quality", "88", "jpg:-"], input=ppm, capture_output=True,
                          check=True).stdout


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_backgrounds.py OUT_ZIP")
    pictures = {
        "bgskin/1.jpg": landscape((40, 110, 200), (170, 215, 250), (96, 140, 60), 3),
        "bgskin/2.jpg": landscape((60, 40, 110), (240, 150, 90), (90, 80, 70), 5),
        "bgskin/3.jpg": landscape((8, 14, 40), (40, 60, 110), (50, 70, 60), 9),
    }
    with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as out:
        for name, data in pictures.items():
            out.writestr(name, data)


main()
