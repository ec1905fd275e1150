#!/usr/bin/env python3
"""Renders the shop thumbnails of every skin and weapon (assets/Sprites/Shop/
Skin_XX.png, Weapon_XX.png) with the game itself: one small scene per item is
written beside the other scenes, shot offscreen, cropped to its centre square
and shrunk to 180 x 180; the scenes are removed again.

    python3 tools/rigs/thumbnails.py [path/to/kestrun]   # default build/release/kestrun
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SIZE = 180
BACKGROUND = "#3A4A6B"


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError("only 8-bit RGB or RGBA screenshots are read")
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, size, pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def shrink_centre(width, height, channels, rows, size):
    side = min(width, height)
    x0, y0 = (width - side) // 2, (height - side) // 2
    out = []
    for y in range(size):
        sy0, sy1 = y0 + y * side // size, y0 + (y + 1) * side // size
        line = bytearray()
        for x in range(size):
            sx0, sx1 = x0 + x * side // size, x0 + (x + 1) * side // size
            acc, n = [0, 0, 0], 0
            for sy in range(sy0, sy1):
                row = rows[sy]
                for sx in range(sx0, sx1):
                    p = sx * channels
                    acc[0] += row[p]
                    acc[1] += row[p + 1]
                    acc[2] += row[p + 2]
                    n += 1
            line += bytes(v // max(n, 1) for v in acc)
        out.append(line)
    return out


def scene(camera_pos, subject, pitch=0):
    return {"objects": [
        {"name": "Environment", "components": [{"type": "engine::SceneEnvironment",
                                                "fields": {"ambientLight": "#9098B0"}}]},
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": camera_pos, "rotation": [pitch, 0, 0]},
         "components": [{"type": "engine::Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.3,
                                                              "farClipPlane": 50, "backgroundColor": BACKGROUND}}]},
        {"name": "Directional Light", "transform": {"rotation": [40, -30, 0]},
         "components": [{"type": "engine::Light", "fields": {"color": "#FFF4E0", "intensity": 0.9}}]},
        subject]}


def skin_subject(key, grades):
    return {"name": "Subject", "transform": {"position": [0, 0, 0], "rotation": [0, 160, 0]},
            "components": [{"type": "Kestrun::Common::CharacterSkinPreview", "fields": {
                "_skinPath": "Prefabs/Skins/" + key, "_grade": grades - 1, "_shopPose": True}}]}


def half_extent(part):
    """A generous half size of a weapon part (unit cylinders and capsules are 2 tall)."""
    prim, scale = part[0], part[3]
    if prim in ("Cylinder", "Capsule"):
        return max(scale[1], scale[0] / 2, scale[2] / 2)
    return max(scale) / 2


def weapon_subject(key, desc, centre=(0.0, 1.25), tilt=35.0):
    """The weapon leaning right, scaled so its length fills the frame, its middle on `centre`."""
    low = min(p[2][1] - half_extent(p) for p in desc["parts"])
    high = max(p[2][1] + half_extent(p) for p in desc["parts"])
    scale = min(2.4, max(0.8, 1.55 / (high - low)))
    mid = (low + high) / 2 * scale
    ang = math.radians(tilt)
    pos = [centre[0] - mid * math.sin(ang), centre[1] - mid * math.cos(ang), 0]
    return {"name": "Subject", "template": "Prefabs/Weapons/%s_R" % key,
            "transform": {"position": pos, "rotation": [0, 0, -tilt], "scale": [scale] * 3}}


def main():
    kestrun = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "kestrun")
    skins = json.load(open(os.path.join(HERE, "skins.json"), encoding="utf-8"))
    weapons = json.load(open(os.path.join(HERE, "weapons.json"), encoding="utf-8"))
    skins.pop("_doc", None)
    weapons.pop("_doc", None)
    jobs = [(k, scene([0, 1.6, -8.8], skin_subject(k, d["grades"]))) for k, d in skins.items()]
    jobs += [(k, scene([0, 1.25, -4.4], weapon_subject(k, d))) for k, d in weapons.items()]
    out_dir = os.path.join(ASSETS, "Sprites", "Shop")
    os.makedirs(out_dir, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    with tempfile.TemporaryDirectory() as tmp:
        for name, doc in jobs:
            scene_name = "_Thumbnail_" + name
            scene_path = os.path.join(ASSETS, "Scenes", scene_name + ".json")
            shot = os.path.join(tmp, name + ".png")
            with open(scene_path, "w", encoding="utf-8") as f:
                json.dump(doc, f)
            try:
                subprocess.run([kestrun, "--scene", scene_name, "--frames", "40", "--screenshot", shot,
                                "--data-dir", tmp], check=True, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
            finally:
                os.remove(scene_path)
            write_png(os.path.join(out_dir, name + ".png"), SIZE, shrink_centre(*read_png(shot), SIZE))
            print("wrote Sprites/Shop/%s" % name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
