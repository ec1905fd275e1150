#!/usr/bin/env python3
"""Renders UI sprites from a compact shape description to PNG files.

Each sprite is a list of shapes painted in order over a transparent canvas,
sampled 4x4 per pixel for smooth edges. Shapes (coordinates in pixels, origin
top-left, colours "RRGGBB" or "RRGGBBAA"):

  {"rrect": [x0, y0, x1, y1], "r": radius, "color": ...}   rounded rectangle
  {"circle": [cx, cy, r], "color": ...}                    filled disc
  {"ring": [cx, cy, r_outer, r_inner], "color": ...}       annulus
  {"poly": [[x, y], ...], "color": ...}                    convex or concave polygon
  {"glow": [cx, cy, r], "color": ...}                      radial fade to clear

Usage: make_sprites.py DESCRIPTION.json OUTPUT_DIR
Only the standard library is used, so the result is the same on every machine.
"""
import json
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis


def parse_color(text):
    text = text.lstrip("#")
    r, g, b = (int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    a = int(text[6:8], 16) / 255.0 if len(text) >= 8 else 1.0
    return r, g, b, a


def inside_rrect(x, y, s):
    x0, y0, x1, y1 = s["rrect"]
    r = min(s.get("r", 0), (x1 - x0) / 2, (y1 - y0) / 2)
    if x < x0 or x > x1 or y < y0 or y > y1:
        return 0.0
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0


def inside_circle(x, y, s):
    cx, cy, r = s["circle"]
    return 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0


def inside_ring(x, y, s):
    cx, cy, ro, ri = s["ring"]
    d = (x - cx) ** 2 + (y - cy) ** 2
    return 1.0 if ri * ri <= d <= ro * ro else 0.0


def inside_poly(x, y, s):
    pts = s["poly"]
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return 1.0 if inside else 0.0


def glow(x, y, s):
    cx, cy, r = s["glow"]
    d = math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r
    return max(0.0, 1.0 - d) ** 2


COVERAGE = {"rrect": inside_rrect, "circle": inside_circle, "ring": inside_ring, "poly": inside_poly,
            "glow": glow}


def kind_of(shape):
    for k in COVERAGE:
        if k in shape:
            return k
    raise ValueError("unknown shape: %r" % shape)


def bounds(shape, w, h):
    k = kind_of(shape)
    if k == "rrect":
        x0, y0, x1, y1 = shape["rrect"]
    elif k in ("circle", "ring", "glow"):
        cx, cy, r = shape[k][:3]
        x0, y0, x1, y1 = cx - r, cy - r, cx + r, cy + r
    else:
        xs = [p[0] for p in shape["poly"]]
        ys = [p[1] for p in shape["poly"]]
        x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    return (max(0, int(x0) - 1), max(0, int(y0) - 1), min(w, int(math.ceil(x1)) + 1),
            min(h, int(math.ceil(y1)) + 1))


def solid_part(shape):
    """A box wholly inside a rounded rectangle (its corners left out), or None."""
    if kind_of(shape) != "rrect":
        return None
    x0, y0, x1, y1 = shape["rrect"]
    r = shape.get("r", 0)
    return (x0 + r, y0, x1 - r, y1) if x1 - x0 > 2 * r else None


def render(sprite):
    w, h = sprite["size"]
    px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
    for shape in sprite["shapes"]:
        cover = COVERAGE[kind_of(shape)]
        r, g, b, a = parse_color(shape["color"])
        bx0, by0, bx1, by1 = bounds(shape, w, h)
        solid = solid_part(shape)
        for y in range(by0, by1):
            for x in range(bx0, bx1):
                if solid and solid[0] <= x and x + 1 <= solid[2] and solid[1] <= y and y + 1 <= solid[3]:
                    c = a  # wholly inside: no edge to smooth
                else:
                    c = 0.0
                    for sy in range(SS):
                        for sx in range(SS):
                            c += cover(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS, shape)
                    c = c / (SS * SS) * a
                if c <= 0.0:
                    continue
                d = px[y * w + x]
                out_a = c + d[3] * (1.0 - c)
                for i, v in enumerate((r, g, b)):
                    d[i] = (v * c + d[i] * d[3] * (1.0 - c)) / out_a
                d[3] = out_a
    return w, h, px


def write_png(path, w, h, px):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(int(round(min(max(v, 0.0), 1.0) * 255)) for v in px[y * w + x])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        description = json.load(f)
    os.makedirs(sys.argv[2], exist_ok=True)
    for name, sprite in description.items():
        w, h, px = render(sprite)
        write_png(os.path.join(sys.argv[2], name + ".png"), w, h, px)
        print("wrote %s (%dx%d)" % (name, w, h))


if __name__ == "__main__":
    main()
