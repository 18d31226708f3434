#!/usr/bin/env python3
"""The web page in headless Chromium against ks700-cli.

  page-test.py lcd    the demo loads; keys typed on the page leave the same LCD, pixel for
                      pixel, as the runner's --snap for the same listing and keys; the
                      beeps of the demo's page 3 reach Web Audio as playable sounds
  page-test.py error  a listing given in the page address fails; the page shows the same
                      error detail, and the same English of it, as the runner
  page-test.py controls  F1 and F2 zoom, the zoom kept in local storage, F5 captures as
                      BMP downloads, F6 Overdrive, a chosen UTF-16 file, a paste on the
                      command line, a pasted listing that cannot be loaded shows its message
  page-test.py trace  a listing given in base64url in the address runs traced, one
                      statement per Enter; the trace panel shows the runner's NEXT texts

Exits 77 (skipped) when Chromium or the built page is missing.
"""

import argparse
import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SKIP = 77
WIDTH, HEIGHT, STRIDE = 392, 88, 1176

# Key tokens as the runner's key scripts write them, and the key event a keyboard sends.
NAMED = {
    "enter": ("Enter", 13, "Enter"), "run": ("F8", 119, "F8"), "ready": ("F9", 120, "F9"),
    "stop": ("Escape", 27, "Escape"), "bs": ("Backspace", 8, "Backspace"),
    "left": ("ArrowLeft", 37, "ArrowLeft"), "up": ("ArrowUp", 38, "ArrowUp"),
    "kp*": ("NumpadMultiply", 106, "*"), "kp/": ("NumpadDivide", 111, "/"),
    "kp+": ("NumpadAdd", 107, "+"), "kp-": ("NumpadSubtract", 109, "-"),
    "kp.": ("NumpadDecimal", 110, "."),
}


def key_event(token):
    """The key event of a token: (code, virtual key, key name, modifiers)."""
    modifiers = 0
    for prefix, bit in (("ctrl+", 2), ("shift+", 8), ("alt+", 1)):
        if token.startswith(prefix) and len(token) > len(prefix):
            modifiers |= bit
            token = token[len(prefix):]
    if token in NAMED:
        return NAMED[token] + (modifiers,)
    if len(token) == 1 and token.isalpha():
        return ("Key" + token.upper(), ord(token.upper()), token.lower(), modifiers)
    if len(token) == 1 and token.isdigit():
        return ("Digit" + token, ord(token), token, modifiers)
    if token == " ":
        return ("Space", 32, " ", modifiers)
    raise ValueError("no key event for " + repr(token))


def key_script(tokens):
    return "".join(t if len(t) == 1 else "{" + t + "}" for t in tokens)


def runner(cli, listing, args):
    done = subprocess.run([cli, "run", listing] + args, capture_output=True, timeout=120)
    if done.returncode not in (0, 3):
        raise RuntimeError(f"ks700-cli {args} ended with {done.returncode}: {done.stderr}")
    return done.stdout.decode()


def runner_snap(cli, listing, args, folder):
    path = os.path.join(folder, "runner.bmp")
    runner(cli, listing, args + ["--snap", path])
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != 54 + STRIDE * HEIGHT or data[:2] != b"BM":
        raise RuntimeError("the runner's snapshot is not the LCD picture")
    # Bottom row first, blue green red: turned into top-first RGB rows.
    rgb = bytearray()
    for row in range(HEIGHT - 1, -1, -1):
        line = data[54 + row * STRIDE: 54 + row * STRIDE + WIDTH * 3]
        for x in range(WIDTH):
            b, g, r = line[3 * x: 3 * x + 3]
            rgb += bytes((r, g, b))
    return bytes(rgb)


CANVAS_RGB = """(() => {
  const c = document.getElementById('lcd');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = '';
  for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  return [c.width, c.height, btoa(s)];
})()"""


def canvas_rgb(browser, zoom=1):
    width, height, data = browser.evaluate(CANVAS_RGB)
    if (width, height) != (WIDTH * zoom, HEIGHT * zoom):
        raise AssertionError(f"the canvas is {width} x {height}, not the LCD at zoom {zoom}")
    return base64.b64decode(data)


def type_keys(browser, tokens):
    """Each key goes down when the machine waits for one, as the runner presses them."""
    for token in tokens:
        browser.wait_for("ksDebug.waitsForKey()", what=f"the machine to wait before {token!r}")
        ticks = browser.evaluate("ksDebug.ticks")
        browser.key(*key_event(token))
        # A few ticks pass, so the key is taken before the next one goes down.
        browser.wait_for(f"ksDebug.ticks >= {ticks + 3}", what="ticks after a key")
    browser.wait_for("ksDebug.waitsForKey()", what="the machine to wait after the keys")
    time.sleep(0.3)


def compare(browser, expected, what):
    got = canvas_rgb(browser)
    wrong = sum(1 for i in range(0, len(got), 3) if got[i:i + 3] != expected[i:i + 3])
    if wrong:
        browser.screenshot(os.path.join(browser.shots, "page-mismatch.png"))
        raise AssertionError(f"{what}: {wrong} of {WIDTH * HEIGHT} pixels differ from the runner")
    print(f"ok: {what}: the canvas equals the runner's picture")


def open_page(browser, server, fragment=""):
    browser.call("Page.enable")
    browser.call("Runtime.enable")
    browser.call("Page.navigate", url=server.url("index.html") + fragment)
    browser.wait_for("window.ksDebug && ksDebug.ready", what="the page to start")


def test_lcd(browser, server, args, folder):
    open_page(browser, server)
    title = browser.evaluate("document.title")
    if "[demo.bas]" not in title:
        raise AssertionError("the demo did not load: title " + repr(title))
    print("ok: the demo loads with the page")

    # The command line: a typed calculation and the start of a next line.
    tokens = ["6", "kp*", "7", "enter", "p", "r", "i", "n", "t", " ", "2", "kp/", "3",
              "enter", "a", "b", "left", "bs"]
    browser.key(*key_event("ready"))
    type_keys(browser, tokens)
    expected = runner_snap(args.cli, args.listing, ["--command", "--keys", key_script(tokens)],
                           folder)
    compare(browser, expected, "command line " + key_script(tokens))
    browser.screenshot(os.path.join(args.out, "page-command-line.png"))

    # A run of page 0, its outputs stepped through with Enter.
    tokens = ["enter"] * 3
    browser.key(*key_event("stop"))
    browser.call("Page.reload")
    browser.wait_for("window.ksDebug && ksDebug.ready", what="the page to start again")
    browser.key(*key_event("run"))
    type_keys(browser, tokens)
    expected = runner_snap(args.cli, args.listing, ["--keys", key_script(tokens)], folder)
    compare(browser, expected, "page 0 after " + key_script(tokens))

    # Device mode: the shifted keys type keywords, ALT the functions, CTRL lower case.
    browser.call("Page.reload")
    browser.wait_for("window.ksDebug && ksDebug.ready", what="the page to start again")
    browser.evaluate("document.getElementById('ascii-mode').click()")
    tokens = ["shift+a", "alt+s", "ctrl+i", "1", "enter"]
    browser.key(*key_event("ready"))
    type_keys(browser, tokens)
    expected = runner_snap(args.cli, args.listing, ["--command", "--key-mode", "device",
                                                    "--keys", key_script(tokens)], folder)
    compare(browser, expected, "device mode " + key_script(tokens))
    browser.evaluate("document.getElementById('ascii-mode').click()")

    # Page 3 beeps: chosen on the page line with its digit, then RUN.
    browser.call("Page.reload")
    browser.wait_for("window.ksDebug && ksDebug.ready", what="the page to start again")
    browser.key(*key_event("3"))
    browser.wait_for("document.getElementById('page').value === '3'",
                     what="the page control to follow the page line")
    browser.key(*key_event("run"))
    deadline = time.time() + 30
    while time.time() < deadline and not browser.evaluate("ksDebug.soundsDecoded >= 2"):
        if browser.evaluate("ksDebug.waitsForKey() && ksDebug.runState() === 1"):
            browser.key(*key_event("enter"))
        time.sleep(0.1)
    sounds = browser.evaluate("[ksDebug.soundsStarted, ksDebug.soundsDecoded]")
    if sounds[1] < 2:
        raise AssertionError(f"the beeps did not play: started, decoded = {sounds}")
    print(f"ok: the beeps reach Web Audio (started, decoded: {sounds})")
    browser.screenshot(os.path.join(args.out, "page-sound.png"))


ERROR_LISTING = "[P0]\n10\tA=5\n20\tPRINT A/(A-5)\n"


def test_error(browser, server, args, folder):
    fragment = "#listing=" + urllib.parse.quote(ERROR_LISTING, safe="")
    open_page(browser, server, fragment)
    browser.key(*key_event("run"))
    detail = browser.wait_for("document.getElementById('error-detail').textContent",
                              what="the error detail")
    path = os.path.join(folder, "error.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(ERROR_LISTING)
    report = runner(args.cli, path, ["--detail"]).splitlines()
    english = browser.evaluate("document.getElementById('error-english').textContent")
    for label, text in (("detail:", detail), ("detail-en:", english)):
        expected = [l for l in report if l.startswith(label)][0][len(label):]
        shown = text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\\n")
        if shown != expected:
            raise AssertionError(f"the page shows {label}\n  {shown!r}\nthe runner\n  {expected!r}")
    print("ok: the page shows the runner's error detail: " + detail.splitlines()[0])
    print("ok: and its English: " + english.splitlines()[0])
    browser.screenshot(os.path.join(args.out, "page-error.png"))


TRACE_LISTING = "[P0]\n10\tA=1\n20\tB$=\"X\":A=A+1\n30\tPRINT A\n"


def test_trace(browser, server, args, folder):
    fragment = "#listing64=" + base64.urlsafe_b64encode(TRACE_LISTING.encode()).decode().rstrip("=")
    open_page(browser, server, fragment)
    browser.evaluate("document.getElementById('trace').click()")
    browser.key(*key_event("run"))
    for _ in range(6):
        time.sleep(0.3)  # a traced run waits for its step, not for a key
        ticks = browser.evaluate("ksDebug.ticks")
        browser.key(*key_event("enter"))
        browser.wait_for(f"ksDebug.ticks >= {ticks + 3}", what="ticks after a key")
    shown = [t for t in browser.evaluate("ksDebug.traceNext") if t]
    variables = browser.evaluate(
        "[0, 1].map((i) => document.getElementById('trace-var-' + i).textContent)")
    path = os.path.join(folder, "trace.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(TRACE_LISTING)
    report = runner(args.cli, path, ["--trace", "--keys", "{enter}" * 6]).splitlines()
    expected = [l[len("NEXT："):] for l in report if l.startswith("NEXT：")]
    # The runner prints NEXT as the machine stands when the step is taken; the panel shows
    # it as the engine's notice left it, which for the first statement of a run comes
    # before the scan position enters the line (no mark yet).
    unmarked = [t.replace("\u25C6", "") for t in shown[:1]]
    if (unmarked != [t.replace("\u25C6", "") for t in expected[:1]] or
            shown[1:len(expected)] != expected[1:]):
        raise AssertionError(f"the trace panel showed NEXT\n  {shown}\nthe runner\n  {expected}")
    if variables != ["2", '"X"']:
        raise AssertionError(f"the trace panel shows A and B as {variables}")
    print("ok: the trace panel steps through " + " | ".join(shown))
    browser.screenshot(os.path.join(args.out, "page-trace.png"))


BAD_LISTING = "10\tPRINT 1\n"  # no page marker
FILE_LISTING = "[P0]\r\n10\tPRINT \"CHOSEN \\PI\"\r\n"


def test_controls(browser, server, args, folder):
    open_page(browser, server)
    # F2 zooms in; the zoom stays in local storage for the next visit; F1 zooms out.
    browser.key("F2", 113, "F2")
    browser.wait_for("document.getElementById('lcd').width === 784", what="zoom 2")
    stored = browser.evaluate("JSON.parse(localStorage.getItem('ks700.settings')).zoom")
    if stored != 2:
        raise AssertionError(f"local storage holds zoom {stored}")
    browser.call("Page.reload")
    browser.wait_for("window.ksDebug && ksDebug.ready", what="the page to start again")
    size = browser.evaluate("[document.getElementById('lcd').width, document.getElementById('lcd').height]")
    if size != [784, 176]:
        raise AssertionError(f"after a reload the canvas is {size}, not zoom 2")
    browser.key("F1", 112, "F1")
    browser.wait_for("document.getElementById('lcd').width === 392", what="zoom 1")
    print("ok: F2 and F1 zoom, and the zoom is kept over a reload")

    # F5 hands a capture to the browser as a numbered BMP download.
    browser.key("F5", 116, "F5")
    browser.key("F5", 116, "F5")
    downloads = browser.wait_for("ksDebug.downloads.length >= 2 && ksDebug.downloads",
                                 what="the captures")
    names = [(d["name"], d["size"]) for d in downloads]
    if names != [("kssnap_000.bmp", 54 + STRIDE * HEIGHT), ("kssnap_001.bmp", 54 + STRIDE * HEIGHT)]:
        raise AssertionError(f"the captures were {names}")
    print("ok: F5 saves kssnap_000.bmp, then kssnap_001.bmp")

    # F6 turns Overdrive on and off.
    browser.key("F6", 117, "F6")
    browser.wait_for("document.getElementById('overdrive').checked", what="Overdrive on")
    browser.key("F6", 117, "F6")
    browser.wait_for("!document.getElementById('overdrive').checked", what="Overdrive off")

    # A listing file chosen with Open-LIST (UTF-16 with its byte-order mark) opens and runs.
    path = os.path.join(folder, "chosen.bas")
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + FILE_LISTING.encode("utf-16-le"))
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#open-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", files=[path], nodeId=node)
    browser.wait_for("document.title.includes('[chosen.bas]')", what="the chosen file to open")
    browser.key(*key_event("run"))
    type_keys(browser, [])
    compare(browser, runner_snap(args.cli, path, [], folder), "a chosen UTF-16 file, run")
    browser.screenshot(os.path.join(args.out, "page-file.png"))

    # At zoom 2 each LCD pixel is a 2 x 2 block of its own colour (nearest neighbour).
    small = canvas_rgb(browser)
    browser.key("F2", 113, "F2")
    browser.wait_for("document.getElementById('lcd').width === 784", what="zoom 2")
    large = canvas_rgb(browser, 2)
    for y in range(2 * HEIGHT):
        for x in range(2 * WIDTH):
            at, source = 3 * (y * 2 * WIDTH + x), 3 * ((y // 2) * WIDTH + x // 2)
            if large[at:at + 3] != small[source:source + 3]:
                raise AssertionError(f"at zoom 2 the pixel {x},{y} is not its LCD pixel's")
    browser.key("F1", 112, "F1")
    print("ok: zoom 2 enlarges the picture by whole pixels")

    # CTRL+V on the command line: the browser's paste event brings the text.
    browser.key(*key_event("ready"))
    browser.wait_for("ksDebug.waitsForKey()", what="the command line")
    time.sleep(0.2)
    browser.evaluate("""(() => {
      const data = new DataTransfer();
      data.setData('text/plain', '12+30');
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
    })()""")
    time.sleep(0.3)
    type_keys(browser, ["enter"])
    expected = runner_snap(args.cli, args.listing, ["--command", "--clipboard", "12+30",
                                                    "--keys", "{paste}{enter}"], folder)
    compare(browser, expected, "a paste on the command line")

    # A pasted listing that cannot be loaded: the runner's message, Japanese and English.
    browser.evaluate(f"document.getElementById('paste-text').value = {json.dumps(BAD_LISTING)}")
    browser.evaluate("document.getElementById('paste-open').click()")
    message = browser.wait_for(
        "!document.getElementById('message').hidden && "
        "[document.getElementById('message-text').textContent, "
        "document.getElementById('message-english').textContent]", what="the load message")
    path = os.path.join(folder, "bad.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(BAD_LISTING)
    done = subprocess.run([args.cli, "run", path], capture_output=True, timeout=60)
    expected = done.stderr.decode().splitlines()
    if done.returncode != 1 or message != expected[:2]:
        raise AssertionError(f"the page says {message}, the runner {expected}")
    print("ok: a listing that cannot be loaded shows the runner's message: " + " / ".join(message))
    browser.screenshot(os.path.join(args.out, "page-message.png"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=["lcd", "error", "trace", "controls"])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--web", required=True, help="the built page folder")
    parser.add_argument("--listing", required=True, help="the demo listing")
    parser.add_argument("--out", default=None, help="where screenshots go")
    args = parser.parse_args()
    chromium = cdp.find_chromium()
    if chromium is None:
        print("skipped: no chromium")
        return SKIP
    if not os.path.exists(os.path.join(args.web, "ks700.wasm")):
        print(f"skipped: no page built in {args.web} (make web)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="ks700-web-") as folder:
        args.out = args.out or folder
        os.makedirs(args.out, exist_ok=True)
        server = cdp.StaticServer(args.web)
        browser = None
        try:
            browser = cdp.Browser(chromium)
            browser.shots = args.out
            {"lcd": test_lcd, "error": test_error, "trace": test_trace,
             "controls": test_controls}[args.test](browser, server, args, folder)
        finally:
            if browser:
                browser.close()
            server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
