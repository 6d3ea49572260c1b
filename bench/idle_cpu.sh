#!/usr/bin/env bash
# How much processor time halvero uses while it sits in the main menu.
#
# Runs the built program in a private tmux server (80 x 25), goes through the
# opening screen and the opening message box to the main menu, then reads the
# process's CPU time (utime + stime from /proc/<pid>/stat) before and after
# 10 seconds of idling, and prints the seconds used and the share of one core.
#
# usage: bench/idle_cpu.sh path/to/halvero [seconds]
set -euo pipefail

binary=$(readlink -f "${1:?usage: $0 path/to/halvero [seconds]}")
seconds=${2:-10}
socket="halvero-idle-$$"
workdir=$(mktemp -d)
conf="$workdir/tmux.conf"
printf 'set -g default-terminal tmux-256color\nset -g status off\nset -g remain-on-exit on\n' >"$conf"

t() { LANG=C.UTF-8 tmux -u -L "$socket" "$@"; }
cleanup() { t kill-server 2>/dev/null || true; rm -rf "$workdir"; }
trap cleanup EXIT

wait_for() {  # wait_for TEXT: until TEXT is on the screen (5 s at most)
  for _ in $(seq 100); do
    if t capture-pane -p -t idle | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "idle_cpu: '$1' did not appear; screen:" >&2
  t capture-pane -p -t idle >&2
  exit 1
}

t -f "$conf" new-session -d -x 80 -y 25 -s idle -c "$workdir" "$binary"
wait_for "Ｐｒｅｓｓ"                      # the 40-column opening screen
t send-keys -t idle Enter
wait_for "Press any key to continue..."   # the opening message box
t send-keys -t idle Enter
wait_for "COUPLECASHPLAN - MAIN MENU"

pid=$(t display-message -p -t idle '#{pane_pid}')
if [[ $(cat "/proc/$pid/comm") =~ ^(sh|bash|dash)$ ]]; then  # via a shell
  pid=$(cat "/proc/$pid/task/$pid/children" | awk '{print $1}')
fi
ticks=$(getconf CLK_TCK)
cpu_ticks() {  # utime + stime; the command name may hold spaces, so count
  # the fields after its closing parenthesis (utime is field 14 overall).
  sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'
}

# utime + stime count whole clock ticks; schedstat has the time on a
# processor in nanoseconds, for a figure below one tick.
run_ns() { awk '{print $1}' "/proc/$pid/schedstat"; }

before=$(cpu_ticks)
before_ns=$(run_ns)
sleep "$seconds"
after=$(cpu_ticks)
after_ns=$(run_ns)
t send-keys -t idle F9

awk -v b="$before" -v a="$after" -v hz="$ticks" -v s="$seconds" \
    -v bn="$before_ns" -v an="$after_ns" 'BEGIN {
  used = (a - b) / hz
  printf "idle in the main menu for %d s: %.3f CPU seconds (utime+stime), %.3f%% of one core\n",
         s, used, 100 * used / s
  ns = (an - bn) / 1e9
  printf "time on a processor (schedstat): %.6f s, %.4f%% of one core\n",
         ns, 100 * ns / s
}'
