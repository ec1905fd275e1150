#!/usr/bin/env bash
# The autoplay bot end to end: stages 1 to 3 headless with a report, twice
# with one seed. Both reports must be the same bytes, and each must hold one
# well-formed line per stage, every stage cleared within three attempts.
#
#   usage: autoplay_runs.sh <kestrun> <assets folder>
set -uo pipefail
kestrun="$1"
source_assets="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null

# A copy of the assets in which every wave the three stages need exists: a
# missing one is made from the first wave mirrored left to right, so the run
# also shows the bot does not lean on the first wave's layout.
assets="$scratch/assets"
cp -r "$source_assets" "$assets"
python3 - "$assets/Prefabs/EnemyWave" <<'PY' || exit 1
import json, os, sys
folder = sys.argv[1]
first = json.load(open(os.path.join(folder, "Wave_1.json")))
for n in (2, 3):
    path = os.path.join(folder, f"Wave_{n}.json")
    if os.path.exists(path):
        continue
    wave = json.loads(json.dumps(first))
    wave["name"] = f"Wave_{n}"
    for group in wave.get("children", []):
        if group.get("name") not in ("Enemies", "Items"):
            continue
        for child in group.get("children", []):
            pos = child.get("transform", {}).get("position")
            if pos:
                pos[0] = -pos[0]
    json.dump(wave, open(path, "w"), indent=1)
    print(f"made Wave_{n} from Wave_1, mirrored")
PY

failures=0
for run in 1 2; do
    "$kestrun" --autoplay --headless --stages 3 --seed 5 --assets "$assets" \
        --data-dir "$scratch/data-$run" --report "$scratch/report-$run.jsonl" > "$scratch/run-$run.log" 2>&1
    rc=$?
    if [[ $rc -ne 0 ]]; then
        echo "FAIL run $run: exit $rc"
        grep -E "Autoplay|GameHost|Error" "$scratch/run-$run.log" | tail -n 12 | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done

if ! cmp -s "$scratch/report-1.jsonl" "$scratch/report-2.jsonl"; then
    echo "FAIL the two runs with one seed wrote different reports"
    diff "$scratch/report-1.jsonl" "$scratch/report-2.jsonl" | head -n 8 | sed 's/^/    /'
    failures=$((failures + 1))
fi

python3 - "$scratch/report-1.jsonl" <<'PY' || failures=$((failures + 1))
import json, sys
keys = ["stage", "wave", "outcome", "attempts", "frames", "game_seconds", "level", "kills",
        "diamonds", "multiplier", "coins_before", "coins_after", "deaths"]
problems = []
try:
    lines = open(sys.argv[1]).read().splitlines()
except OSError as e:
    lines = []
    problems.append(f"no report: {e}")
if len(lines) != 3:
    problems.append(f"{len(lines)} lines, wanted 3")
for i, text in enumerate(lines, start=1):
    row = json.loads(text)
    if list(row) != keys:
        problems.append(f"line {i}: keys {list(row)}")
        continue
    if row["stage"] != i:
        problems.append(f"line {i}: stage {row['stage']}")
    if row["outcome"] != "cleared":
        problems.append(f"line {i}: {row['outcome']}")
    if not 1 <= row["attempts"] <= 3:
        problems.append(f"line {i}: {row['attempts']} attempts")
    if row["frames"] <= 0 or row["game_seconds"] <= 0:
        problems.append(f"line {i}: no time played")
    if row["kills"] <= 0 or row["coins_after"] <= row["coins_before"]:
        problems.append(f"line {i}: nothing won ({row['kills']} kills, coins {row['coins_before']} -> {row['coins_after']})")
    if i > 1 and row["coins_before"] != json.loads(lines[i - 2])["coins_after"]:
        problems.append(f"line {i}: coins do not carry over from the stage before")
for p in problems:
    print("FAIL report: " + p)
sys.exit(1 if problems else 0)
PY

if [[ $failures -eq 0 ]]; then
    echo "autoplay runs: all ok"
    cat "$scratch/report-1.jsonl"
else
    echo "autoplay runs: $failures failed"
    exit 1
fi
