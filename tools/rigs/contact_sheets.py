#!/usr/bin/env python3
"""Renders the character contact sheets offscreen with the release build:
every skin with its weapon pair and two skins in every grade
(CharacterPreview), and one moment of every move the run plays
(CharacterPoses). Each scene is written by build_rigs.py.

    python3 tools/rigs/contact_sheets.py [out_dir]    # default /tmp/character_sheets
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME = os.path.join(ROOT, "build", "release", "kestrun")


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "/tmp/character_sheets"
    os.makedirs(out_dir, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    for scene in ("CharacterPreview", "CharacterPoses"):
        data = tempfile.mkdtemp(prefix="character_sheet_")
        shot = os.path.join(out_dir, scene + ".png")
        try:
            subprocess.run([GAME, "--scene", scene, "--frames", "5", "--screenshot", shot, "--data-dir", data],
                           check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        print(shot)


if __name__ == "__main__":
    main()
