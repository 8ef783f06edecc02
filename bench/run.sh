#!/usr/bin/env bash
# make bench: the frame benchmark in a real window on a virtual X server (one
# is started when there is no display), then the micro-benchmarks.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh --bench
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT
status=0
if [ -x build/bench_frame_bench ]; then
  echo "== frame (window on ${DISPLAY:-none}) =="
  SDL_VIDEODRIVER=x11 build/bench_frame_bench "$@" || status=1
fi
unset DISPLAY
for b in build/bench_*; do
  [ -x "$b" ] && [ "$b" != build/bench_frame_bench ] || continue
  echo "== ${b#build/bench_} =="
  "$b" || status=1
done
exit $status
