#!/usr/bin/env python3
"""Shoots the shop on show: each category mid-roulette and after the win, in
English and Korean. For every shot it writes a copy of the shop scene with a
showcase object (category, a purse of coins, the random purchase pressed
after a second) under assets/Scenes/, runs the game offscreen for a number of
frames with a scratch data folder, and removes the copy again.

    python3 tools/stagegen/shop_shots.py [out_dir]    # default /tmp/shop_shots
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME = os.path.join(ROOT, "build", "release", "kestrun")
SCENE = "ShopShowcase_tmp"

# Frames at 60 a second: the purchase is pressed after 1 s, the roulette
# runs about 3 s and the won item shows after it.
MOMENTS = {"roulette": 100, "won": 330}


def scene_with_showcase(category):
    with open(os.path.join(ROOT, "assets", "Scenes", "Shop.json"), encoding="utf-8") as f:
        scene = json.load(f)
    scene["objects"].insert(0, {"name": "Showcase", "components": [
        {"type": "Kestrun::Shop::UI::ShopShowcase",
         "fields": {"category": category, "coins": 5000, "buyAfterSeconds": 1.0}}]})
    return scene


def shoot(out_dir, category, moment, frames, lang):
    path = os.path.join(ROOT, "assets", "Scenes", SCENE + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(scene_with_showcase(category), f, ensure_ascii=False)
    data = tempfile.mkdtemp(prefix="shop_shots_")
    shot = os.path.join(out_dir, "shop_%s_%s_%s.png" % (category.lower(), moment, lang))
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    try:
        subprocess.run([GAME, "--scene", SCENE, "--frames", str(frames), "--seed", "7", "--lang", lang,
                        "--screenshot", shot, "--data-dir", data], check=True, env=env,
                       stdout=subprocess.DEVNULL)
    finally:
        os.remove(path)
        shutil.rmtree(data, ignore_errors=True)
    print(shot)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "/tmp/shop_shots"
    os.makedirs(out_dir, exist_ok=True)
    for lang in ("en", "ko"):
        for category in ("Skin", "Weapon"):
            for moment, frames in MOMENTS.items():
                shoot(out_dir, category, moment, frames, lang)


if __name__ == "__main__":
    main()
