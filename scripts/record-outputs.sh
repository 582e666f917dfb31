#!/usr/bin/env bash
# Records what the game does, so a change that should not alter play can be shown not to:
# every level autoplayed on time, early, late and with a miss (the tutorial too), a few frames
# and a stretch of sound. Compare two recordings with `diff -r`.
#   scripts/record-outputs.sh OUT_DIR [BUILD_DIR]
set -euo pipefail
out=${1:?usage: scripts/record-outputs.sh OUT_DIR [BUILD_DIR]}
build=${2:-build}
lab="$build/tools/lab/tessellon-lab"
[ -x "$lab" ] || { echo "no lab at $lab: build first" >&2; exit 1; }
mkdir -p "$out"

# The tutorial is level 1; the manifest's entries are 2, 3, ...
entries=$(grep -cv '^\s*\(#\|$\)' assets/level_manifest)
levels=$(seq 1 $((entries + 1)))
jobs=()
for level in $levels; do
  for error in 0 90 -90 131 -131; do
    jobs+=("autoplay-$level-e$error.jsonl|autoplay --level $level --timing-error-ms $error")
  done
  jobs+=("autoplay-$level-miss3.jsonl|autoplay --level $level --miss-at 3")
  jobs+=("autoplay-$level-30fps.jsonl|autoplay --level $level --fps 30 --timing-error-ms 40")
done
for at in 0.5 4 9.25; do
  jobs+=("render-3-$at.png|render --level 3 --at $at --out @OUT@")
  jobs+=("render-12-$at.png|render --level 12 --at $at --out @OUT@")
done
jobs+=("render-1-6.png|render --level 1 --at 6 --out @OUT@")
jobs+=("render-5-miss.png|render --level 5 --miss-at 2 --at 8 --out @OUT@")
jobs+=("audio-4.wav|audio --level 4 --seconds 6 --out @OUT@")

# A run that fails names itself and what the lab said; the recording then fails as a whole.
run_one() {
  local name=${1%%|*} args=${1#*|}
  local file="$out/$name" log
  log=$(mktemp)
  # shellcheck disable=SC2086
  if [[ $args == *@OUT@* ]]; then
    "$lab" ${args//@OUT@/$file} >/dev/null 2>"$log"
  else
    "$lab" $args >"$file" 2>"$log"
  fi || { echo "failed: $name ($args)" >&2; tail -3 "$log" >&2; rm -f "$log"; return 255; }
  rm -f "$log"
}
export -f run_one
export lab out
printf '%s\n' "${jobs[@]}" | xargs -P "${JOBS:-4}" -I{} bash -c 'run_one "$@"' _ {}
echo "recorded ${#jobs[@]} outputs in $out"
