#!/usr/bin/env bash
# The game's own randomness under the autoplay bot: three seeds over the
# first six stages, headless. The seeds must not all play the same run (the
# randomness is small, a row member's sideways shift, so two seeds may still
# happen to give the same figures), and the bot must play them all equally
# well: every stage cleared within three attempts, and no seed's kills or
# coins far from the others'.
#
#   usage: autoplay_seeds.sh <kestrun> <assets folder>
set -uo pipefail
kestrun="$1"
assets="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null
stages=6
seeds=(1 2 3)

pids=()
for i in "${!seeds[@]}"; do
    "$kestrun" --autoplay --headless --stages "$stages" --seed "${seeds[$i]}" --assets "$assets" \
        --data-dir "$scratch/data-$i" --report "$scratch/report-$i.jsonl" \
        > "$scratch/run-$i.log" 2>&1 &
    pids+=($!)
done
failures=0
for i in "${!seeds[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "FAIL seed ${seeds[$i]}: the run did not end cleanly"
        grep -E "Autoplay|GameHost|Error" "$scratch/run-$i.log" | tail -n 12 | sed 's/^/    /'
        failures=$((failures + 1))
    fi
done

python3 - "$stages" "$scratch" "${seeds[@]}" <<'PY' || failures=$((failures + 1))
import json, os, statistics, sys
stages, folder, seeds = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
problems = []
reports = {}
for i, seed in enumerate(seeds):
    path = os.path.join(folder, f"report-{i}.jsonl")
    seed = f"{seed} (run {i + 1})"
    try:
        text = open(path).read()
    except OSError as e:
        problems.append(f"seed {seed}: no report ({e})")
        continue
    rows = [json.loads(line) for line in text.splitlines()]
    reports[seed] = (text, rows)
    if len(rows) != stages:
        problems.append(f"seed {seed}: {len(rows)} stages reported, wanted {stages}")
    for row in rows:
        if row["outcome"] != "cleared" or not 1 <= row["attempts"] <= 3:
            problems.append(f"seed {seed} stage {row['stage']}: {row['outcome']} after {row['attempts']} attempts")
if len(reports) > 1 and len({text for text, _ in reports.values()}) == 1:
    problems.append("every seed played the same run, byte for byte")
# Steady skill: a seed changes the details of a run, not how well it goes.
for key in ("kills", "coins_after"):
    totals = {seed: sum(r[key] for r in rows) if key == "kills" else rows[-1][key]
              for seed, (_, rows) in reports.items() if rows}
    if len(totals) < 2:
        continue
    middle = statistics.median(totals.values())
    for seed, value in totals.items():
        if middle and abs(value - middle) > 0.25 * middle:
            problems.append(f"seed {seed}: {key} {value}, far from the other seeds' {middle}")
for p in problems:
    print("FAIL " + p)
for seed, (text, _) in reports.items():
    print(f"seed {seed}:")
    print(text.rstrip())
sys.exit(1 if problems else 0)
PY

if [[ $failures -eq 0 ]]; then
    echo "autoplay seeds: all ok"
else
    echo "autoplay seeds: $failures failed"
    exit 1
fi
