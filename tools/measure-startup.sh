#!/usr/bin/env bash
# Start-up time: from starting the offroad process to an interactive main menu,
# headless, without the start animation's designed 1.2 s (headless frames run
# back to back, so its 72 frames cost only their computation).
#
#   tools/measure-startup.sh [path/to/offroad] [runs]
#
# Each run starts the game with a driver script that waits for the main menu
# and lets its components start; the time is taken when the driver answers the
# first command after the menu is up. Prints the median and the fastest run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/offroad}"
runs="${2:-20}"
export SDL_AUDIODRIVER=dummy
exec python3 - "$bin" "$runs" <<'PY'
import os, statistics, subprocess, sys, tempfile, time

binary, runs = sys.argv[1], int(sys.argv[2])
script = "until active MainMenu = true 10\nframes 1\nexpect active Canvas/PlayButton = true\nquit\n"
times = []
with tempfile.TemporaryDirectory() as tmp:
    path = os.path.join(tmp, "startup.txt")
    with open(path, "w") as f:
        f.write(script)
    for i in range(runs):
        data = os.path.join(tmp, "data%d" % i)
        log = open(os.path.join(tmp, "log%d.txt" % i), "w+")
        start = time.perf_counter()
        p = subprocess.Popen([binary, "--headless", "--data-dir", data, "--drive", path],
                             stdout=subprocess.PIPE, stderr=log, text=True)
        ready = None
        for line in p.stdout:
            if '"line":3' in line:
                if '"ok":true' not in line:
                    sys.exit("the main menu did not come up: " + line)
                ready = time.perf_counter() - start
        if p.wait(timeout=30) != 0 or ready is None:
            log.seek(0)
            sys.exit("offroad ended with status %d before the main menu; the end of its log:\n%s"
                     % (p.returncode, "".join(log.readlines()[-15:])))
        log.close()
        times.append(ready * 1000.0)
# For comparison: the same process printing its help and ending, which loads
# the program and its libraries but starts no engine.
bare = []
for i in range(runs):
    start = time.perf_counter()
    subprocess.run([binary, "--help"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    bare.append((time.perf_counter() - start) * 1000.0)
print("start-up to an interactive main menu: median %.1f ms, fastest %.1f ms (%d runs)"
      % (statistics.median(times), min(times), len(times)))
print("the program loading alone (--help): median %.1f ms, fastest %.1f ms; load average %.1f"
      % (statistics.median(bare), min(bare), os.getloadavg()[0]))
PY
