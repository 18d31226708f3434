#!/usr/bin/env python3
"""ks700-cli run --gif against --snap: the GIF decoded by ImageMagick, every frame equal
to the --snap picture of a run cut at the tick the frame starts and at its last tick,
in the LCD's colours, the delays the ticks times the settings' interval, consecutive frames different, the size
the scale's, and a picture held past the longest delay a frame can have.

    gif-test.py KS700_CLI DEMO
Skipped (77) without ImageMagick."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

cli, demo = sys.argv[1], sys.argv[2]
if not shutil.which("convert") or not shutil.which("identify"):
    print("ImageMagick not installed: skipped")
    sys.exit(77)
os.environ["ASAN_OPTIONS"] = "detect_leaks=0"
work = tempfile.mkdtemp()
failures = []

W, H = 392, 88


def settings(path, interval, text, shadow, background):
    """A settings record: page 0, ASCII keys, the given interval and LCD colours."""
    fields = [0, 0, 0, interval, 1, 64, 24, 0, text, shadow, background, 1, 1, -1, -1, 9, 0, 5]
    with open(path, "wb") as f:
        f.write(bytes(520) + struct.pack("<18i", *fields))


def run(*args):
    return subprocess.run([cli, "run", *args], capture_output=True, text=True)


def frames_of(gif):
    """(delays in hundredths, canvas size, coalesced frames as RGB bytes)."""
    info = subprocess.run(["identify", "-format", "%T %W %H\n", gif], capture_output=True,
                          text=True, check=True).stdout.split("\n")
    rows = [line.split() for line in info if line]
    delays = [int(r[0]) for r in rows]
    size = {(int(r[1]), int(r[2])) for r in rows}
    raw = subprocess.run(["convert", gif, "-coalesce", "rgb:-"], capture_output=True,
                         check=True).stdout
    (w, h), = size
    n = w * h * 3
    return delays, (w, h), [raw[i * n:(i + 1) * n] for i in range(len(delays))]


def snap_rgb(path, scale):
    """The --snap BMP (24-bit, bottom row first) as top-first RGB, enlarged by scale."""
    data = open(path, "rb").read()
    offset, width, height = struct.unpack_from("<I", data, 10)[0], *struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rgb = bytearray()
        for x in range(width):
            b, g, r = row[x * 3: x * 3 + 3]
            rgb += bytes((r, g, b)) * scale
        rows.extend([bytes(rgb)] * scale)
    return b"".join(rows)


# ---- the demo with a settings record (its colours, a 50 ms interval), at scale 2 --------
# The frames are the LCD's pictures, so --snap of the same settings shows their colours.
interval, scale, ticks = 50, 2, 160
ini = os.path.join(work, "KS700CE.ini")
settings(ini, interval, 0x2020C0, 0xA0A0FF, 0xF0F0E0)
gif = os.path.join(work, "demo.gif")
common = [demo, "--settings", ini, "--auto-enter"]
result = run(*common, "--gif", gif, "--gif-scale", str(scale), "--max-ticks", str(ticks))
if result.returncode != 4:
    failures.append(f"the recorded run ended with {result.returncode}: {result.stderr}")
delays, size, frames = frames_of(gif)
if size != (W * scale, H * scale):
    failures.append(f"canvas {size}, not {(W * scale, H * scale)}")
per_tick = interval // 10
if sum(delays) != ticks * per_tick:
    failures.append(f"the delays add up to {sum(delays)}, not {ticks} ticks of {per_tick}")
if any(d % per_tick for d in delays):
    failures.append(f"a delay that is not whole ticks: {delays}")
if len(frames) < 5:
    failures.append(f"only {len(frames)} frames in the demo's first {ticks} ticks")
for j in range(1, len(frames)):
    if frames[j] == frames[j - 1]:
        failures.append(f"frames {j - 1} and {j} are the same picture")

def check_against_snaps(label, args, per_tick, scale, delays, frames):
    """Frame j starts after tick `start` and lasts to its last tick: a run cut at either
    shows it."""
    start = 1
    for j, delay in enumerate(delays):
        length = delay // per_tick
        for tick in sorted({start, start + length - 1}):
            snap = os.path.join(work, f"snap-{tick}.bmp")
            cut = run(*args, "--max-ticks", str(tick), "--snap", snap)
            if cut.returncode not in (0, 3, 4) or not os.path.exists(snap):
                failures.append(f"{label}: --snap at tick {tick}: exit {cut.returncode} {cut.stderr}")
            elif snap_rgb(snap, scale) != frames[j]:
                failures.append(f"{label}: frame {j} (ticks {start} to {start + length - 1}) "
                                f"differs from --snap at tick {tick}")
            if os.path.exists(snap):
                os.remove(snap)
        start += length


check_against_snaps("demo", common, per_tick, scale, delays, frames)

# ---- the command line at the default 30 ms and scale 1: typing, the cursor's blink -----
typed = ["--command", "--keys", "{enter}FOR I=1 TO 200:NEXT I{enter}A=1{enter}"]
typed_gif = os.path.join(work, "typed.gif")
result = run(*typed, "--gif", typed_gif, "--max-ticks", "900")
delays, size, frames = frames_of(typed_gif)
if result.returncode != 0 or len(frames) < 3 or any(d % 3 for d in delays):
    failures.append(f"the typed line: exit {result.returncode}, delays {delays}")
check_against_snaps("typed line", typed, 3, 1, delays, frames)

# ---- 5 ms ticks: a picture shown for under 2/100 s gives way to the next ---------------
fast_ini = os.path.join(work, "fast.ini")
settings(fast_ini, 5, 0x001900, 0x90B068, 0xB0C86E)
fast_gif = os.path.join(work, "fast.gif")
run(demo, "--settings", fast_ini, "--auto-enter", "--gif", fast_gif, "--max-ticks", "400")
delays, size, frames = frames_of(fast_gif)
if sum(delays) != 200 or min(delays[:-1]) < 2:
    failures.append(f"5 ms ticks: delays {delays} (400 ticks are 200 hundredths)")

# ---- a picture that stays longer than a frame's delay can say -------------------------
loop = os.path.join(work, "loop.bas")
with open(loop, "w") as f:
    f.write("[P0]\n10 GOTO 10\n")
long_gif = os.path.join(work, "loop.gif")
result = run(loop, "--gif", long_gif, "--max-ticks", "30000")
delays, size, frames = frames_of(long_gif)
# 30000 ticks of 30 ms: 90000 hundredths, past the 65535 of one frame.
if sum(delays) != 90000 or max(delays) > 65535 or len({bytes(f) for f in frames}) != 1:
    failures.append(f"the held picture: delays {delays[:5]}..., {len(frames)} frames")
if size != (W, H):
    failures.append(f"scale 1 canvas {size}")

shutil.rmtree(work)
for f in failures:
    print(f)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
