#!/usr/bin/env python3
"""Draws the browser build's icons into web/icons/ (committed with them; run it again after a change).

The picture is the game's own: the power meter's arc of zones with its pointer over the sky and
the grass, on a square with rounded corners (the maskable icon fills its whole square).

  python3 tools/web/make_icons.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "icons")

SKY_TOP, SKY_LOW = (176, 206, 232), (214, 228, 240)
GRASS_TOP, GRASS_LOW = (122, 206, 104), (86, 172, 76)
POINTER = (28, 28, 30)
HUB = (246, 200, 58)
# The meter's zones from its left end to its right: dark red, red, orange, yellow, green, then mirrored.
ZONES = [((168, 28, 28), 0.16), ((240, 88, 79), 0.14), ((219, 164, 42), 0.12), ((243, 229, 138), 0.06),
         ((53, 201, 74), 0.04)]


def zone_colour(t):
    """The zone at t (0 = left end, 1 = right end of the arc)."""
    t = min(t, 1 - t)  # symmetric about the centre
    edge = 0.0
    for colour, width in ZONES:
        edge += width
        if t <= edge:
            return colour
    return ZONES[-1][0]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(x, y, size, rounded):
    """The colour (r, g, b, a) at the centre of pixel (x, y) of a size × size icon, y down."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    if rounded:
        r = 0.18
        cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
        if math.hypot(u - cx, v - cy) > r:
            return (0, 0, 0, 0)
    horizon = 0.62
    colour = mix(SKY_TOP, SKY_LOW, v / horizon) if v < horizon else mix(GRASS_TOP, GRASS_LOW, (v - horizon) / (1 - horizon))
    # The arc: a ring around (0.5, 0.70) from 200° to 340° (screen angles, y up).
    dx, dy = u - 0.5, 0.70 - v
    dist = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    if 0.27 <= dist <= 0.43 and 20 <= angle <= 160:
        colour = zone_colour((160 - angle) / 140)
    # The pointer: a bar from the hub towards 75° (just right of the centre: a strong kick).
    a = math.radians(75)
    along = dx * math.cos(a) + dy * math.sin(a)
    across = abs(-dx * math.sin(a) + dy * math.cos(a))
    if -0.02 <= along <= 0.40 and across <= 0.022:
        colour = POINTER
    if dist <= 0.055:
        colour = HUB
    return colour + (255,)


def write_png(path, size, rounded):
    rows = bytearray()
    samples = 3  # supersampling per axis: smooth edges
    for y in range(size):
        rows.append(0)
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    p = pixel(x * samples + sx, y * samples + sy, size * samples, rounded)
                    for i in range(3):
                        acc[i] += p[i] * p[3]
                    acc[3] += p[3]
            alpha = acc[3] / (samples * samples)
            rgb = [round(c / acc[3]) if acc[3] else 0 for c in acc[:3]]
            rows += bytes(rgb + [round(alpha)])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, rounded in [("icon-192.png", 192, True), ("icon-512.png", 512, True),
                                ("icon-maskable-512.png", 512, False), ("favicon-32.png", 32, True)]:
        write_png(os.path.join(OUT, name), size, rounded)
        print("make_icons: wrote web/icons/" + name)


if __name__ == "__main__":
    main()
