# Shell helpers for the tools that drive the game (sourced, not run).
#
# game_run LABEL SECONDS PROGRAM ARGS... --drive SCRIPT ...
#   Runs the game once with a driver script, at most SECONDS, and tells a
#   run that did not do its whole script: one that exited non-zero (a
#   refused display, a crash, a signal), that the bound stopped, that printed
#   nothing, whose results are fewer than the script's commands, or with a
#   failed command. Such a run is reported on standard error with its failed
#   results and the end of what the game logged, and game_run returns 1;
#   otherwise 0, silently.
#
# private_display WIDTHxHEIGHT
#   When DISPLAY is not set, starts a private Xvfb on the first free display
#   number, with -noreset (without it the server resets when its last client
#   leaves and refuses the connections that arrive meanwhile), exports
#   DISPLAY and stops the server when the calling script exits.

game_run() {
  local label=$1 seconds=$2
  shift 2
  local script="" prev=""
  for a in "$@"; do
    [ "$prev" = --drive ] && script=$a
    prev=$a
  done
  local logs rc problem="" expected got
  logs=$(mktemp -d)
  timeout "$seconds" "$@" >"$logs/out" 2>"$logs/err"
  rc=$?
  got=$(wc -l <"$logs/out")
  expected=$([ -f "$script" ] && grep -cvE '^[[:space:]]*(#|$)' "$script" || echo "$got")
  if [ "$rc" -eq 124 ]; then
    problem="did not end within $seconds s (stopped by the time bound)"
  elif [ "$rc" -ne 0 ]; then
    problem="exited with status $rc"
  elif [ ! -s "$logs/out" ]; then
    problem="printed nothing"
  elif grep -q '"ok":false' "$logs/out"; then
    problem="a command failed"
  elif [ "$got" -lt "$expected" ]; then
    problem="answered $got of the script's $expected commands"
  fi
  if [ -n "$problem" ]; then
    {
      echo "$label: the game $problem"
      grep '"ok":false' "$logs/out" || true
      [ "$got" -gt 0 ] && echo "  last result: $(tail -n 1 "$logs/out")"
      echo "  end of its log:"
      tail -n 15 "$logs/err" | sed 's/^/    /'
    } >&2
  fi
  rm -rf "$logs"
  [ -z "$problem" ]
}

private_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null 2>&1 || { echo "no DISPLAY and no Xvfb to start one" >&2; return 1; }
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      Xvfb ":${n}" -screen 0 "${1}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
      _private_display_pid=$!
      trap 'kill $_private_display_pid 2>/dev/null || true' EXIT
      export DISPLAY=":${n}"
      # Ready once it listens on its socket (at most 20 s on a slow machine).
      for _ in $(seq 200); do
        [ -S "/tmp/.X11-unix/X${n}" ] && return 0
        kill -0 "$_private_display_pid" 2>/dev/null || break
        sleep 0.1
      done
      echo "Xvfb :${n} did not start" >&2
      return 1
    fi
  done
  echo "no free display number for Xvfb" >&2
  return 1
}
