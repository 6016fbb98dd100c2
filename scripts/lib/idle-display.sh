#!/usr/bin/env bash
# Runs bench_idle on the X display it is given (scripts/bench starts it under xvfb-run). When the
# peer game is installed (it is never a dependency), it is started on the same display first,
# on its board waiting for a move, and its processor share over 30 s becomes the goal of the
# waiting screens; it stays up beside bench_idle while that runs.
# Usage: idle-display.sh BENCH_IDLE [benchmark options]
set -uo pipefail
bench=$1
shift
peer=$(command -v gweled || ls /usr/games/gweled 2>/dev/null || true)
peer_pid=
if [ -n "$peer" ] && command -v xdotool >/dev/null; then
  home=$(mktemp -d)
  # No sound device: the peer's ALSA output goes to a null device instead of failing.
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$home/asound.conf"
  HOME=$home ALSA_CONFIG_PATH=$home/asound.conf "$peer" >/dev/null 2>&1 &
  peer_pid=$!
  sleep 4
  window=$(xdotool search --pid "$peer_pid" --onlyvisible 2>/dev/null | head -1)
  if [ -n "$window" ]; then
    # Beside the game's window, not under it; its welcome screen's third game kind never ends.
    xdotool windowmove "$window" 820 0
    sleep 1
    xdotool mousemove --window "$window" 52 325 click 1
    sleep 3
    ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$peer_pid/stat"; }
    before=$(ticks)
    start=$(date +%s.%N)
    sleep 30
    after=$(ticks)
    end=$(date +%s.%N)
    share=$(awk -v a="$before" -v b="$after" -v s="$start" -v e="$end" -v hz="$(getconf CLK_TCK)" \
      'BEGIN { printf "%.2f", (b - a) / hz / (e - s) * 100 }')
    echo "Peer game on its board waiting for a move, 30 s on the same display: $share % of one core"
    export ORVANDEL_PEER_BOARD=$share
  fi
fi
"$bench" "$@"
status=$?
if [ -n "$peer_pid" ]; then
  kill "$peer_pid" 2>/dev/null
  wait "$peer_pid" 2>/dev/null
fi
exit $status
