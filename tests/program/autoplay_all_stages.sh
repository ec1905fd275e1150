#!/usr/bin/env bash
# The autoplay bot through all twenty shipped stages headless: each must be
# cleared at the first attempt with the boss beaten, which shows in the
# report as a level above 1 at the finish and an end-game multiplier above
# 1.0 (a player that lost to the boss reaches the end at level 1 and x1.0).
#
#   usage: autoplay_all_stages.sh <kestrun> <assets folder> <seed>
set -uo pipefail
kestrun="$1"
assets="$2"
seed="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null

"$kestrun" --autoplay --headless --stages 20 --seed "$seed" --assets "$assets" --data-dir "$scratch/data" \
    --report "$scratch/report.jsonl" > "$scratch/run.log" 2>&1
rc=$?
if [[ $rc -ne 0 ]]; then
    echo "FAIL the run exited $rc"
    grep -E "Autoplay|Error" "$scratch/run.log" | tail -n 12 | sed 's/^/    /'
fi

python3 - "$scratch/report.jsonl" <<'PY'
import json, sys
problems = []
try:
    rows = [json.loads(t) for t in open(sys.argv[1]).read().splitlines()]
except (OSError, ValueError) as e:
    rows = []
    problems.append(f"no report: {e}")
if len(rows) != 20:
    problems.append(f"{len(rows)} stages in the report, wanted 20")
for row in rows:
    s = row["stage"]
    if row["outcome"] != "cleared" or row["attempts"] != 1 or row["deaths"] != 0:
        problems.append(f"stage {s}: {row['outcome']} after {row['attempts']} attempts, {row['deaths']} deaths")
    if row["level"] <= 1 or row["multiplier"] <= 1.0:
        problems.append(f"stage {s}: the boss was not beaten (level {row['level']}, x{row['multiplier']})")
for p in problems:
    print("FAIL " + p)
print("all stages: " + ("all ok" if not problems and rows else "%d problems" % len(problems)))
PY
