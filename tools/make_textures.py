#!/usr/bin/env python3
"""Writes the shipped texture images under content/textures/ (PNG, standard library only).

Every image is drawn from integer hashes and fixed formulas, so a run writes the same bytes each time:
    python3 tools/make_textures.py            # writes content/textures/*.png
    python3 tools/make_textures.py --check    # exit 1 if a committed image differs from what it draws
Sizes stay small (the largest is 256 x 128); the renderer makes the mipmaps.
"""
import math
import os
import struct
import sys
import zlib

from generated import write_or_compare

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")


def png(width, height, rows, alpha):
    """PNG bytes of rows of (r, g, b[, a]) tuples in 0..255."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(bytes(max(0, min(255, int(round(c)))) for c in px[: 4 if alpha else 3]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def hash2(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0x1000000)


def value_noise(x, y, period_x, period_y, seed):
    """Smooth noise in [0, 1] that tiles with the given integer periods."""
    x0, y0 = math.floor(x), math.floor(y)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def corner(i, j):
        return hash2((x0 + i) % period_x, (y0 + j) % period_y, seed)

    top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * fx
    bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * fx
    return top + (bottom - top) * fy


def fbm(u, v, base_x, base_y, octaves, seed):
    """Fractal noise at (u, v) in [0, 1)^2, tiling in both directions."""
    total, amplitude, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        px, py = base_x << o, base_y << o
        total += amplitude * value_noise(u * px, v * py, px, py, seed + o * 101)
        norm += amplitude
        amplitude *= 0.5
    return total / norm


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def image(width, height, fn):
    return [[fn(x, y) for x in range(width)] for y in range(height)]


def stars(w, h):
    def px(x, y):
        c = (2, 2, 6)
        cell_x, cell_y = x // 4, y // 4
        r = hash2(cell_x, cell_y, 7)
        if r > 0.9:
            sx = cell_x * 4 + int(hash2(cell_x, cell_y, 8) * 4)
            sy = cell_y * 4 + int(hash2(cell_x, cell_y, 9) * 4)
            if (x, y) == (sx, sy):
                b = 120 + 135 * (r - 0.9) / 0.1
                tint = hash2(cell_x, cell_y, 10)
                c = (b * (0.8 + 0.2 * tint), b * 0.9, b * (1.0 - 0.2 * tint) + 20)
        return c
    return image(w, h, px), False


def noise_tile(w, h, seed, base):
    def px(x, y):
        n = fbm(x / w, y / h, base, base, 5, seed) * 255
        return (n, n, n)
    return image(w, h, px), False


def planet(w, h, seed, low, mid, high, ice, bands):
    """An equirectangular surface that wraps around the equator without a seam."""
    def px(x, y):
        u, v = x / w, y / h
        n = fbm(u, v, 8, 4, 5, seed)
        lat = abs(v - 0.5) * 2
        if bands:
            b = 0.5 + 0.5 * math.sin(v * math.pi * 14 + 3.0 * (n - 0.5) * 2)
            c = mix(low, mid, b)
            c = mix(c, high, max(0.0, n - 0.55) * 3)
        else:
            c = mix(low, mid, (n - 0.45) * 6)
            c = mix(c, high, (n - 0.62) * 6)
        return mix(c, ice, (lat - 0.82) * 8)
    return image(w, h, px), False


def moon(w, h):
    def px(x, y):
        u, v = x / w, y / h
        n = fbm(u, v, 8, 4, 4, 31)
        g = 90 + 110 * n
        for i in range(14):
            cx, cy = hash2(i, 1, 40) * w, (0.2 + 0.6 * hash2(i, 2, 40)) * h
            rr = 3 + hash2(i, 3, 40) * 9
            dx = min(abs(x - cx), w - abs(x - cx))
            d = math.hypot(dx, y - cy) / rr
            if d < 1:
                g *= 0.75 + 0.25 * d
            elif d < 1.25:
                g *= 1.12
        return (g, g, g * 1.02)
    return image(w, h, px), False


def rock(w, h):
    def px(x, y):
        n = fbm(x / w, y / h, 8, 8, 5, 51)
        g = 70 + 120 * n
        return (g * 1.05, g * 0.95, g * 0.85)
    return image(w, h, px), False


def rock_normal(w, h):
    def height(x, y):
        return fbm((x % w) / w, (y % h) / h, 8, 8, 5, 51)

    def px(x, y):
        dx = (height(x + 1, y) - height(x - 1, y)) * 4
        dy = (height(x, y + 1) - height(x, y - 1)) * 4
        n = (-dx, -dy, 1.0)
        length = math.sqrt(sum(c * c for c in n))
        return tuple((c / length * 0.5 + 0.5) * 255 for c in n)
    return image(w, h, px), False


def glow(w, h, colour):
    def px(x, y):
        d = math.hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2
        a = max(0.0, 1 - d) ** 2
        core = max(0.0, 1 - d * 3)
        return tuple(c + (255 - c) * core for c in colour) + (255 * a,)
    return image(w, h, px), True


def stripes(w, h):
    def px(x, y):
        on = ((x + y) // 16) % 2 == 0
        edge = y < 6 or y >= h - 6
        return (40, 40, 40) if edge else (235, 190, 30) if on else (25, 25, 25)
    return image(w, h, px), False


def hull(w, h):
    """Light hull plates with seams, rivets and a little grime."""
    def px(x, y):
        n = fbm(x / w, y / h, 4, 4, 3, 61)
        plate = hash2(x // 32, y // 64 if (x // 32) % 2 else (y + 32) // 64, 62)
        g = 170 + 40 * plate + 30 * (n - 0.5)
        seam_x = x % 32 in (0, 31)
        seam_y = (y if (x // 32) % 2 else y + 32) % 64 in (0, 63)
        if seam_x or seam_y:
            g = 95
        rivet = x % 32 in (4, 27) and (y % 16) == 8
        if rivet:
            g = 215
        return (g, g, g * 1.03)
    return image(w, h, px), False


def ring_sprite(w, h, inner, outer, colour, fill):
    """A round control: a translucent disc with a bright rim (stick base, buttons, radar)."""
    def px(x, y):
        d = math.hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2
        if d > 1:
            return (0, 0, 0, 0)
        rim = max(0.0, 1 - abs(d - (inner + outer) / 2) / ((outer - inner) / 2 + 1e-6))
        a = fill + (1 - fill) * rim
        edge = min(1.0, (1 - d) * w / 2)  # smooth outer edge
        c = mix(colour, (255, 255, 255), rim * 0.4)
        return c + (255 * a * edge,)
    return image(w, h, px), True


def fire_button(w, h):
    base, _ = ring_sprite(w, h, 0.82, 0.98, (230, 60, 40), 0.28)
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
            # crosshair in the middle
            if (abs(u) < 0.03 and 0.08 < abs(v) < 0.3) or (abs(v) < 0.03 and 0.08 < abs(u) < 0.3):
                base[y][x] = (255, 235, 220, 255)
    return base, True


def switch_button(w, h):
    base, _ = ring_sprite(w, h, 0.82, 0.98, (60, 170, 240), 0.28)
    for y in range(h):
        for x in range(w):
            u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
            # two arrows chasing each other: a ring with gaps
            d = math.hypot(u, v)
            if 0.2 < d < 0.27 and abs(u) > 0.05:
                base[y][x] = (225, 245, 255, 255)
    return base, True


def radar(w, h):
    def px(x, y):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        d = math.hypot(u, v) * 2
        if d > 1:
            return (0, 0, 0, 0)
        a = 0.55
        c = (10, 40, 30)
        for ring in (1 / 3, 2 / 3, 0.985):
            if abs(d - ring) < 1.2 / w * 2:
                c, a = (80, 220, 150), 0.9
        if (abs(u) < 0.6 / w or abs(v) < 0.6 / h) and d < 0.985:
            c, a = (50, 150, 100), 0.7
        return c + (255 * a,)
    return image(w, h, px), True


def icon(w, h, kind):
    def px(x, y):
        u, v = (x + 0.5) / w, (y + 0.5) / h
        inside = False
        if kind == "cannon":  # two parallel bolts
            inside = (abs(u - 0.38) < 0.06 or abs(u - 0.62) < 0.06) and 0.15 < v < 0.85
        else:  # a missile: body, nose and fins
            inside = (abs(u - 0.5) < 0.08 and 0.25 < v < 0.8) or (v <= 0.25 and abs(u - 0.5) < (v - 0.1) * 0.55) \
                or (0.65 < v < 0.85 and abs(u - 0.5) < 0.08 + (v - 0.65) * 1.1)
        if not inside:
            return (0, 0, 0, 0)
        return (255, 220, 120, 255) if kind == "cannon" else (255, 140, 90, 255)
    return image(w, h, px), True


def blip(w, h, colour, shape):
    """A radar blip: a soft-edged disc, diamond or the player's arrow pointing up (ahead)."""
    def px(x, y):
        u, v = (x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1
        if shape == "disc":
            d = math.hypot(u, v)
        elif shape == "diamond":
            d = abs(u) + abs(v)
        else:  # arrow: a triangle with its point at the top (v runs down the image)
            d = max(abs(u) * 1.6 - v * 0.8, v * 1.25)
        a = max(0.0, min(1.0, (1 - d) * w / 4))
        core = max(0.0, 1 - d * 1.5)
        return mix(colour, (255, 255, 255), core * 0.5) + (255 * a,)
    return image(w, h, px), True


# name: (width, height, drawing)
IMAGES = {
    "Stars.png": (256, 256, lambda w, h: stars(w, h)),
    "StarsNoise.png": (128, 128, lambda w, h: noise_tile(w, h, 11, 4)),
    "WarpNoise.png": (128, 128, lambda w, h: noise_tile(w, h, 21, 8)),
    "PlanetSurface.png": (256, 128, lambda w, h: planet(w, h, 3, (20, 50, 120), (40, 110, 60), (150, 130, 90),
                                                        (235, 240, 245), False)),
    "GasGiantSurface.png": (256, 128, lambda w, h: planet(w, h, 5, (170, 110, 60), (230, 190, 130),
                                                          (250, 230, 200), (200, 160, 120), True)),
    "IcePlanetSurface.png": (256, 128, lambda w, h: planet(w, h, 9, (120, 170, 210), (200, 225, 240),
                                                           (250, 252, 255), (255, 255, 255), False)),
    "MoonSurface.png": (128, 64, lambda w, h: moon(w, h)),
    "AsteroidRock.png": (128, 128, lambda w, h: rock(w, h)),
    "AsteroidRockNormal.png": (128, 128, lambda w, h: rock_normal(w, h)),
    "LaserGlow.png": (64, 64, lambda w, h: glow(w, h, (255, 120, 60))),
    "PropsBeltStripes.png": (128, 128, lambda w, h: stripes(w, h)),
    "HullPanels.png": (128, 128, lambda w, h: hull(w, h)),
    "StickBase.png": (128, 128, lambda w, h: ring_sprite(w, h, 0.86, 0.98, (200, 210, 230), 0.18)),
    "StickKnob.png": (64, 64, lambda w, h: ring_sprite(w, h, 0.0, 0.98, (220, 230, 245), 0.55)),
    "ButtonFire.png": (128, 128, lambda w, h: fire_button(w, h)),
    "ButtonSwitch.png": (128, 128, lambda w, h: switch_button(w, h)),
    "Radar.png": (128, 128, lambda w, h: radar(w, h)),
    "IconCannon.png": (64, 64, lambda w, h: icon(w, h, "cannon")),
    "IconMissile.png": (64, 64, lambda w, h: icon(w, h, "missile")),
    "BlipEnemy.png": (16, 16, lambda w, h: blip(w, h, (255, 60, 50), "disc")),
    "BlipCarrier.png": (32, 32, lambda w, h: blip(w, h, (255, 150, 40), "diamond")),
    "BlipMissile.png": (16, 16, lambda w, h: blip(w, h, (255, 235, 90), "disc")),
    "RadarPlayer.png": (32, 32, lambda w, h: blip(w, h, (90, 230, 255), "arrow")),
}


def main():
    check = "--check" in sys.argv[1:]
    unknown = [a for a in sys.argv[1:] if a != "--check"]
    if unknown:
        sys.exit("usage: make_textures.py [--check]")
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, (w, h, draw) in IMAGES.items():
        rows, alpha = draw(w, h)
        data = png(w, h, rows, alpha)
        if not write_or_compare(os.path.join(OUT, name), data, check):
            stale.append(name)
        if check:
            continue
        print(f"{name}: {w} x {h}, {len(data)} bytes")
    if stale:
        sys.exit("stale or missing: " + ", ".join(stale) + " (run tools/make_textures.py)")


if __name__ == "__main__":
    main()
