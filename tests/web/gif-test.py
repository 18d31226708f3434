#!/usr/bin/env python3
"""The page's Record GIF in headless Chromium against ks700-cli: a run recorded at zoom 2
from an output wait to the next, the download decoded by ImageMagick; its first and last
frames are the runner's --snap of the same listing and keys, its delays whole ticks that
add up to the ticks recorded, its size the zoom's.

    gif-test.py --cli KS700_CLI --web BUILD_WEB --listing DEMO
Exits 77 (skipped) when Chromium, ImageMagick or the built page is missing."""
import argparse
import importlib.util
import os
import subprocess
import sys
import time
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import cdp  # noqa: E402

module_spec = importlib.util.spec_from_file_location("page_test", os.path.join(here, "page-test.py"))
page = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(page)

# Two outputs with a loop between them: each ends in an output wait, a still picture.
LISTING = "[P0]\n10 PRINT \"A\"\n20 FOR I=1 TO 40:NEXT I\n30 PRINT \"B\"\n40 PRINT \"C\"\n"
ZOOM = 2


def frames_of(gif):
    rows = subprocess.run(["identify", "-format", "%T %W %H\n", gif], capture_output=True,
                          text=True, check=True).stdout.split()
    delays = [int(d) for d in rows[0::3]]
    sizes = {(int(w), int(h)) for w, h in zip(rows[1::3], rows[2::3])}
    raw = subprocess.run(["convert", gif, "-coalesce", "rgb:-"], capture_output=True,
                         check=True).stdout
    (w, h), = sizes
    n = w * h * 3
    return delays, (w, h), [raw[i * n:(i + 1) * n] for i in range(len(delays))]


def scaled(rgb, scale):
    rows = []
    for y in range(page.HEIGHT):
        row = b"".join(rgb[(y * page.WIDTH + x) * 3:(y * page.WIDTH + x) * 3 + 3] * scale
                       for x in range(page.WIDTH))
        rows.extend([row] * scale)
    return b"".join(rows)


def test_gif(browser, server, args, folder):
    downloads = os.path.join(folder, "downloads")
    os.makedirs(downloads)
    page.open_page(browser, server, "#listing=" + urllib.parse.quote(LISTING, safe=""))
    browser.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    browser.key("F2", 113, "F2")
    browser.wait_for("document.getElementById('lcd').width === 784", what="zoom 2")
    browser.key(*page.key_event("run"))
    page.type_keys(browser, [])  # "A" waits
    browser.evaluate("document.getElementById('gif').click()")
    browser.wait_for("ksDebug.gifRecording", what="the recording to start")
    if browser.evaluate("document.getElementById('gif').getAttribute('aria-pressed')") != "true":
        raise AssertionError("Record GIF does not show that it records")
    browser.evaluate("document.getElementById('lcd').focus()")
    page.type_keys(browser, ["enter"])  # the loop, then "B" waits
    browser.evaluate("document.getElementById('gif').click()")
    got = browser.wait_for("ksDebug.downloads.filter(d => d.name.endsWith('.gif'))"
                           ".map(d => d.name)", what="the GIF download")
    if got != ["ks700-000.gif"]:
        raise AssertionError(f"the downloads were {got}")
    path = os.path.join(downloads, "ks700-000.gif")
    # The browser writes the download under a temporary name first.
    for _ in range(100):
        if os.path.exists(path) and os.path.getsize(path) > 0:
            break
        time.sleep(0.1)
    ticks = browser.evaluate("ksDebug.gifStopTicks - ksDebug.gifStartTicks")
    per_tick = browser.evaluate("ksDebug.interval()") // 10

    delays, size, frames = frames_of(path)
    failures = []
    if size != (page.WIDTH * ZOOM, page.HEIGHT * ZOOM):
        failures.append(f"the GIF is {size}, not the LCD at zoom {ZOOM}")
    if len(frames) < 2:
        failures.append(f"only {len(frames)} frames")
    if any(d % per_tick for d in delays) or sum(delays) != ticks * per_tick:
        failures.append(f"delays {delays}: not {ticks} ticks of {per_tick} hundredths")
    first = scaled(page.runner_snap(args.cli, write(folder), [], folder), ZOOM)
    last = scaled(page.runner_snap(args.cli, write(folder), ["--keys", "{enter}"], folder), ZOOM)
    if frames and frames[0] != first:
        failures.append("the first frame is not the runner's --snap at the first output")
    if frames and frames[-1] != last:
        failures.append("the last frame is not the runner's --snap after Enter")
    for f in failures:
        print(f)
    if failures:
        raise AssertionError(f"{len(failures)} failures")
    print(f"ok: Record GIF downloads {len(frames)} frames over {ticks} ticks, first and "
          "last as the runner's --snap")


def write(folder):
    path = os.path.join(folder, "recorded.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(LISTING)
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--listing", required=True)
    args = parser.parse_args()
    os.environ["ASAN_OPTIONS"] = "detect_leaks=0"
    return cdp.run_on_page(args.web, "ks700-gif-",
                           lambda browser, server, folder: test_gif(browser, server, args, folder),
                           tools=("identify", "convert"))


if __name__ == "__main__":
    sys.exit(main())
