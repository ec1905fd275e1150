#!/usr/bin/env bash
# The program as a user meets it: each row runs kestrun with some arguments and
# checks the exit status, whether the screenshot file was written, and a line
# the run must print (and optionally one it must not).
#
#   usage: program_runs.sh <kestrun> <assets folder>
set -uo pipefail
kestrun="$1"
source_assets="$2"
scratch="$(mktemp -d)"
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"

# Fixtures: a folder, a plain file, and a copy of the assets whose first scene
# is not JSON.
mkdir -p "$scratch/folder"
echo "x" > "$scratch/plain.txt"
cp -r "$source_assets" "$scratch/broken-assets"
echo "{ not json" > "$scratch/broken-assets/Scenes/Loader.json"

failures=0
row=0
# Extra environment for the next rows (NAME=value words).
row_env=()
# check NAME STATUS FILE(written|absent|-) MUST_PRINT MUST_NOT_PRINT -- ARGS...
# STATUS is an extended regular expression over the exit status.
check() {
    local name="$1" status="$2" file="$3" must="$4" mustnot="$5"
    shift 6
    row=$((row + 1))
    local log="$scratch/run-$row.log"
    env "${row_env[@]}" "$kestrun" "$@" > "$log" 2>&1
    local rc=$?
    local problems=""
    [[ "$rc" =~ ^($status)$ ]] || problems+=" exit $rc (wanted $status);"
    grep -Eq -- "$must" "$log" || problems+=" no line matching '$must';"
    if [[ -n "$mustnot" ]] && grep -Eq -- "$mustnot" "$log"; then problems+=" printed '$mustnot';"; fi
    case "$file" in
        written) [[ -s "$scratch/shot.png" ]] || problems+=" no screenshot;" ;;
        absent) [[ ! -e "$scratch/shot.png" ]] || problems+=" a screenshot was left;" ;;
    esac
    rm -f "$scratch/shot.png"
    if [[ -n "$problems" ]]; then
        echo "FAIL $name:$problems"
        sed 's/^/    /' "$log" | tail -n 8
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

data="$scratch/data"
shot="$scratch/shot.png"

check HeadlessRunsSixHundredFrames 0 - "ran 600 frames; scene GameScene" "" -- \
    --headless --seed 1 --data-dir "$data"
check HeadlessHonoursFrames 0 - "ran 12 frames; scene GameScene" "" -- \
    --headless --frames 12 --seed 1 --data-dir "$data"
# The GL driver's own allocations read as leaks under the sanitizers, so the
# rows that render run without leak checks, as the front end's tests do.
renders=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
row_env=("${renders[@]}")
check ScreenshotIsWritten 0 written "ran 3 frames; scene Loader" "no screenshot" -- \
    --screenshot "$shot" --frames 3 --seed 1 --data-dir "$data"
row_env=()
check HeadlessScreenshotIsRefused 2 absent "cannot be combined with --headless" "ran [0-9]+ frames" -- \
    --headless --screenshot "$shot" --frames 3 --data-dir "$data"
check ScreenshotOntoAFolder 2 - "is a folder, not a file" "ran [0-9]+ frames" -- \
    --screenshot "$scratch/folder" --frames 3 --data-dir "$data"
check ScreenshotIntoAMissingFolder 2 - "does not exist" "ran [0-9]+ frames" -- \
    --screenshot "$scratch/nowhere/shot.png" --frames 3 --data-dir "$data"
check ScreenshotUnderAFile 2 - "is not a folder" "ran [0-9]+ frames" -- \
    --screenshot "$scratch/plain.txt/shot.png" --frames 3 --data-dir "$data"
# The superuser passes the permission check and fails at the write; anyone
# else is refused up front. Either way the run does not report success.
row_env=("${renders[@]}")
check ScreenshotWhereNothingCanBeWritten "1|2" - "is not writable|no screenshot was written" "" -- \
    --screenshot /proc/kestrun-shot.png --frames 3 --data-dir "$data"
row_env=()
row_env=(SDL_VIDEODRIVER=no-such-driver)
check ScreenshotWithoutARenderer 1 absent "no renderer could start" "ran [1-9][0-9]* frames" -- \
    --screenshot "$shot" --frames 3 --data-dir "$data"
row_env=()
check MissingAssetsFolder 2 - "--assets /nonexistent: not an assets folder" "ran [0-9]+ frames" -- \
    --assets /nonexistent --headless --frames 3 --data-dir "$data"
check BrokenFirstScene 2 - "the first scene cannot be read: Loader" "ran [0-9]+ frames|loaded scene" -- \
    --assets "$scratch/broken-assets" --headless --frames 3 --data-dir "$data"
check UnknownScene 2 - "scene is not in the build: Nope" "ran [0-9]+ frames" -- \
    --scene Nope --headless --frames 3 --data-dir "$data"
check AutoplayPlaysAStage 0 - "autoplay played 1 stages" "autoplay failed" -- \
    --autoplay --headless --stages 1 --seed 1 --data-dir "$scratch/autoplay-data"
# A scene of the build opened directly still has the app's services (the
# tables); a scene outside the build says it has none.
check SceneOfTheBuildGetsTheServices 0 - "tables loaded: ShopItem [1-9]" "scene is not in the build" -- \
    --scene Shop --headless --frames 120 --data-dir "$scratch/scene-data"
check SceneOfTheBuildIsOpened 0 - "ran 120 frames; scene Shop" "" -- \
    --scene Shop --headless --frames 120 --data-dir "$scratch/scene-data"
check SceneOutsideTheBuildSaysSo 0 - "opens directly, without the app's services" "tables loaded" -- \
    --scene Showcase --headless --frames 3 --data-dir "$scratch/scene-data"
check StagePicturesNeedARenderer 2 - "--screenshot-dir needs a renderer" "ran [0-9]+ frames" -- \
    --autoplay --headless --screenshot-dir "$scratch/pictures" --data-dir "$data"
# A window that cannot open leaves the run headless: no pictures, and the run fails.
row_env=(SDL_VIDEODRIVER=no-such-driver)
check StagePicturesWithoutAWindowFail 1 - "took no picture of 1 stage end" "" -- \
    --autoplay --stages 1 --seed 1 --screenshot-dir "$scratch/pictures" --data-dir "$scratch/pictures-data"
row_env=()
check StagePicturesIntoAFile 2 - "not a folder the pictures can go in" "ran [0-9]+ frames" -- \
    --autoplay --stages 1 --screenshot-dir "$scratch/plain.txt" --data-dir "$data"
check UnknownOption 2 - "unknown option --fullscreen" "" -- --fullscreen
check LanguageIsTaken 0 - "ran 12 frames" "" -- \
    --lang ko --headless --frames 12 --data-dir "$scratch/lang-data"
# The language goes to the "sa_l" setting as its platform number (Korean is 23).
if ! grep -A3 '"sa_l"' "$scratch/lang-data/settings.json" 2>/dev/null | grep -Eq '"v": *23\b'; then
    echo "FAIL LanguageIsStored: settings.json has no \"sa_l\": 23"
    failures=$((failures + 1))
else
    echo "ok   LanguageIsStored"
fi
row=$((row + 1))
check UnknownLanguageIsRefused 2 - "--lang needs a language code" "ran [0-9]+ frames" -- \
    --lang xx --headless --data-dir "$data"
check HelpOffersOnlyWhatWorks 0 - "--autoplay" "not available" -- --help

if ((failures)); then
    echo "program runs: $failures of $row failed"
    exit 1
fi
echo "program runs: all $row ok"
