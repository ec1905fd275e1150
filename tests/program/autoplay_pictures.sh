#!/usr/bin/env bash
# The autoplay bot in the window takes a picture of each stage's end: one
# stage played with --screenshot-dir must leave stage_01.png, a real picture
# of the window's size with something drawn on it.
#
#   usage: autoplay_pictures.sh <kestrun>
set -uo pipefail
kestrun="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

"$kestrun" --autoplay --stages 1 --seed 2 --screenshot-dir "$scratch/pictures" \
    --data-dir "$scratch/data" > "$scratch/run.log" 2>&1
rc=$?
if [[ $rc -ne 0 ]]; then
    echo "FAIL the run exited $rc"
    grep -E "Autoplay|GameHost|Error" "$scratch/run.log" | tail -n 12 | sed 's/^/    /'
    echo "autoplay pictures: failed"
    exit 1
fi
python3 - "$scratch/pictures" <<'PY' || { echo "autoplay pictures: failed"; exit 1; }
import os, struct, sys, zlib
folder = sys.argv[1]
names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
if names != ["stage_01.png"]:
    sys.exit(f"FAIL pictures {names}, wanted ['stage_01.png']")
data = open(os.path.join(folder, names[0]), "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("FAIL stage_01.png is not a PNG")
width, height = struct.unpack(">II", data[16:24])
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + length]
    pos += 12 + length
rows = zlib.decompress(idat)
if width < 100 or height < 100 or len(rows) < width * height * 3:
    sys.exit(f"FAIL stage_01.png is {width}x{height}")
if len(set(rows[::97])) < 32:
    sys.exit("FAIL stage_01.png is nearly one colour: nothing was drawn")
print(f"stage_01.png {width}x{height}")
PY
echo "autoplay pictures: all ok"
