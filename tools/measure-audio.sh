#!/usr/bin/env bash
# Listens to the game as a player would, by measuring what its mixer plays:
# each scene is a driver script run headless at the wall clock's pace with
# SDL's disk audio driver, which writes the device's stream (44.1 kHz stereo
# float) to a file; the last stretch of each capture is measured.
#
#   tools/measure-audio.sh [path/to/offroad] [seconds]
#
# Scenes: a level drive (level 0, the jeep, the autopilot), a rainy drive
# (level 1 with a seed that draws rain), the bicycle (level 0, the
# autopilot) and the main menu; the engine alone (the level drive with
# every other clip muted through OFFROAD_AUDIO_SOLO) gives its spectrum.
# Per scene: peak and RMS in dBFS, samples above -1 dBFS, clicks at the
# device's buffer boundaries (a step that stands out of the signal's own
# second differences around it, twice over; the same test at other places in each
# buffer shows how often the content alone trips it), the silent fraction (50 ms windows under -50 dBFS), and for
# the engine its energy share above 300 Hz (a fourth-order high-pass).
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/offroad}"
seconds="${2:-20}"
exec python3 - "$bin" "$seconds" <<'PY'
import array, math, os, subprocess, sys, tempfile

binary, seconds = sys.argv[1], float(sys.argv[2])
RATE, BUFFER = 44100, 1024

def drive(level, vehicle):
    return ("save int UnlockedLevelsCount %d\nsave int SelectedLevel %d\nsave int SelectedVehicleNum %d\n"
            "scene Gameplay\nuntil active GameController = true 30\n" % (level + 1, level, vehicle))

tail = "wait %g\nquit\n" % (seconds + 1)
scenes = [
    ("level drive", [], drive(0, 0) + "autopilot on\n" + tail, None),
    ("rainy drive", ["--seed", "2"], drive(1, 0) + "until log Ambience: day, rain 5\nautopilot on\n" + tail,
     None),
    ("bicycle", [], drive(0, 3) + "autopilot on\n" + tail, None),
    ("main menu", [], "until active MainMenu = true 10\n" + tail, None),
    ("engine alone", [], drive(0, 0) + "autopilot on\n" + tail, "Engine"),
]

def capture(tmp, name, args, script, solo):
    path = os.path.join(tmp, name.replace(" ", "_"))
    with open(path + ".txt", "w") as f:
        f.write(script)
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=path + ".raw")
    env.pop("OFFROAD_AUDIO_SOLO", None)
    if solo:
        env["OFFROAD_AUDIO_SOLO"] = solo
    p = subprocess.run([binary, "--headless", "--real-time", "--data-dir", path + ".data", *args,
                        "--drive", path + ".txt"], env=env, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, timeout=seconds * 3 + 120)
    if p.returncode != 0:
        failed = [l for l in p.stdout.splitlines() if '"ok":false' in l]
        sys.exit("%s: the driver script failed: %s; the end of its log:\n%s"
                 % (name, failed[:1] or "status %d" % p.returncode, "\n".join(p.stderr.splitlines()[-15:])))
    samples = array.array("f")
    with open(path + ".raw", "rb") as f:
        samples.frombytes(f.read())
    left = samples[0::2]
    # The last `seconds` of the capture, from a buffer boundary.
    start = max(0, len(left) - int(seconds * RATE))
    start -= start % BUFFER
    return left, start

def db(v):
    return 20.0 * math.log10(v) if v > 0 else float("-inf")

def highpass_share(x, hz=300.0):
    # Two cascaded second-order Butterworth sections: 24 dB per octave.
    w = math.tan(math.pi * hz / RATE)
    k = 1.0 / (1.0 + math.sqrt(2.0) * w + w * w)
    b0, b1, b2 = k, -2.0 * k, k
    a1, a2 = 2.0 * (w * w - 1.0) * k, (1.0 - math.sqrt(2.0) * w + w * w) * k
    y = x
    for _ in range(2):
        out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
        for v in y:
            o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, o
            out.append(o)
        y = out
    total = sum(v * v for v in x)
    return sum(v * v for v in y) / total if total > 0 else 0.0

def steps(x, start, offset):
    # A step at a boundary: its second difference (a jump shows there and,
    # mirrored, one sample on) is more than twice any other second
    # difference within 16 samples; noise and tones rarely are, a gain or
    # rate jump is. The same test `offset` samples into each buffer tells
    # how often the content alone trips it.
    n = 0
    d2 = lambda i: x[i] - 2.0 * x[i - 1] + x[i - 2]
    for b in range(start + BUFFER + offset, len(x) - 40, BUFFER):
        around = max(abs(d2(i)) for i in range(b - 16, b + 17) if i not in (b, b + 1))
        if abs(d2(b)) > 2.0 * around + 1e-4:
            n += 1
    return n

def measure(x, start):
    s = x[start:]
    peak = max((abs(v) for v in s), default=0.0)
    rms = math.sqrt(sum(v * v for v in s) / max(len(s), 1))
    loud = sum(1 for v in s if abs(v) >= 0.891)
    clicks = steps(x, start, 0)
    chance = sum(steps(x, start, off) for off in range(64, BUFFER, 64)) / (BUFFER // 64 - 1)
    window = RATE // 20
    quiet = total = 0
    for w in range(0, len(s) - window + 1, window):
        chunk = s[w:w + window]
        total += 1
        if math.sqrt(sum(v * v for v in chunk) / window) < 10 ** (-50 / 20):
            quiet += 1
    return peak, rms, loud, clicks, chance, quiet / max(total, 1)

with tempfile.TemporaryDirectory() as tmp:
    print("| scene | peak dBFS | RMS dBFS | samples >= -1 dBFS | clicks at buffer boundaries (the same "
          "test inside the buffers) | silent "
          "fraction | engine energy above 300 Hz |")
    print("|---|---|---|---|---|---|---|")
    for name, args, script, solo in scenes:
        x, start = capture(tmp, name, args, script, solo)
        peak, rms, loud, clicks, chance, silent = measure(x, start)
        share = "%.0f %%" % (100 * highpass_share(x[start:])) if solo else ""
        print("| %s | %.1f | %.1f | %d | %d (%.1f elsewhere) | %.0f %% | %s |"
              % (name, db(peak), db(rms), loud, clicks, chance, 100 * silent, share))
        sys.stdout.flush()
PY
