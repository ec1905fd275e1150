#!/usr/bin/env bash
# Fills a scratch folder with the seed corpora of the fuzz targets, taken from
# the shipped assets and the test fixtures, in each target's input format:
#   <dest>/templates   every template and scene document (TemplateFuzz)
#   <dest>/animation   every clip and controller, with its kind line (AnimationAssetFuzz)
#   <dest>/shop        purchase files in their JSON form (ShopFileFuzz)
#   <dest>/formats     values and formats (CompositeFormatFuzz)
#   <dest>/profile     profile files (ProfileFileFuzz)
# The source tree is only read. Usage: fuzz/make_corpus.sh <dest>
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: $0 <dest>" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
mkdir -p "$dest"/{templates,animation,shop,formats,profile}

# A seed's name: its path below the source tree, with '/' made '_'.
seed_name() { local rel=${1#"$root"/}; echo "${rel//\//_}"; }

while IFS= read -r -d '' file; do
  [[ $(basename "$file") == BuildList.json ]] && continue
  cp "$file" "$dest/templates/$(seed_name "$file")"
done < <(find "$root/assets/Prefabs" "$root/assets/Scenes" "$root/assets/UI" "$root/tests/fixtures/broken" \
  -path '*/broken/animation' -prune -o -path '*/broken/shop' -prune -o -name '*.json' -print0 2>/dev/null)

add_with_kind() {  # kind folder...
  local kind=$1
  shift
  while IFS= read -r -d '' file; do
    { printf '%s\n' "$kind"; cat "$file"; } >"$dest/animation/$(seed_name "$file")"
  done < <(find "$@" -name '*.json' -print0 2>/dev/null)
}
add_with_kind clip "$root/assets/Clips" "$root/tests/fixtures/broken/animation/clips"
add_with_kind controller "$root/assets/Animators" "$root/tests/fixtures/broken/animation/controllers"

find "$root/fuzz/seeds/shop" "$root/tests/fixtures/broken/shop" -type f -exec cp -t "$dest/shop" {} + 2>/dev/null || true
cp "$root"/fuzz/seeds/formats/* "$dest/formats/"
cp "$root"/tests/fixtures/profile/* "$dest/profile/"

for d in templates animation shop formats profile; do
  echo "$d: $(find "$dest/$d" -type f | wc -l) seeds"
done
