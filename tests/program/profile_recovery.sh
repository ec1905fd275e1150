#!/usr/bin/env bash
# A first run makes the profile; a garbage profile is moved aside (never
# deleted) and the game still starts and exits cleanly.
set -euo pipefail
kestrun="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
profile="$data/VQBzAGUAcgBEAGEAdABhAA=="

"$kestrun" --headless --frames 5 --seed 1 --data-dir "$data" > "$data/first.log" 2>&1
grep -q "tables loaded: ShopItem" "$data/first.log"
test -s "$profile"

echo "not a profile" > "$profile"
"$kestrun" --headless --frames 5 --seed 1 --data-dir "$data" > "$data/second.log" 2>&1
ls "$data" | grep -q "VQBzAGUAcgBEAGEAdABhAA==.broken-"
grep -q "not a profile" "$data"/VQBzAGUAcgBEAGEAdABhAA==.broken-*
test -s "$profile"
grep -q "ran 5 frames" "$data/second.log"
echo "profile recovery: ok"
