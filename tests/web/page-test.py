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
  page-test.py keys   US, AZERTY and QWERTZ key events type what their keys show, in
                      ASCII mode and in device mode, as the runner types the characters
  page-test.py focus  keys reach the device only on the LCD, which shows a focus ring;
                      the browser's keys stay the browser's; Tab, Escape, Space, Enter, F5
  page-test.py share  Share link makes an address without a byte-order mark that opens,
                      says so as a notice; an older link with the mark opens too
  page-test.py colours  stored colours at load, a colour changed during a run, the
                      interval under Overdrive and the cursor's blink at a new interval
  page-test.py start  a missing or damaged ks700.wasm and a page opened as a file say
                      what to do, with the controls disabled
  page-test.py reload  Reload-LIST and F7 read a picked file again after an edit, and say
                      so where the browser cannot
  page-test.py layout  at four screen sizes the LCD is whole, the panels stand under or
                      beside it, the trace fields hold a number, no text lies over another
  page-test.py keyboard  on a phone an example opens from the gallery; the page's keys
                      answer its INPUTs and type in device mode as the runner's keys do
  page-test.py fast   Keep fast and the held Fast-forward button run ahead, speed shown
  page-test.py offline  served once, the page runs with the server stopped; a new version
                      takes over on the next visit
  page-test.py access  the LCD's text in a live region, every control reached by Tab with
                      a visible focus, an axe-core audit (skipped without axe-core)
  page-test.py editor  the editor panel: a listing typed in it runs (the canvas equals the
                      runner's), keywords coloured, a bad word lint-marked with the check's
                      English, the text kept over a reload, Share link of the editor's text
  page-test.py no-editor  the page built without its editor (KS700_WEB_EDITOR=off, as when
                      npm cannot reach the registry) says so and runs the demo as before

Exits 77 (skipped) when Chromium or the built page is missing.
"""

import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

SKIP = cdp.SKIP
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
    if done.returncode not in (0, 3, 8):  # 8: the keys ran out in a wait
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


def reload_page(browser):
    """Page.reload, waiting for the new page (the old one is ready until it goes)."""
    browser.evaluate("window.beforeReload = true")
    browser.call("Page.reload")
    browser.wait_for("!window.beforeReload && window.ksDebug && ksDebug.ready",
                     what="the page to start again")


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
    report = runner(args.cli, path, ["--detail=line"]).splitlines()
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
    # Opened before RUN, the panel shows the page's first line without a mark (no scan
    # position yet); from RUN on it shows what the runner prints, the first statement too.
    unmarked = [t.replace("\u25C6", "") for t in shown[:1]]
    if (unmarked != [t.replace("\u25C6", "") for t in expected[:1]] or
            shown[1:len(expected) + 1] != expected):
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


# ---- typing on any keyboard layout ----------------------------------------------------
# The key events three layouts send for a few characters: (code, key, modifiers) with the
# modifiers as the DevTools protocol counts them (1 ALT, 2 CTRL, 8 SHIFT); AltGr comes as
# CTRL with ALT, as Windows sends it.
S, ALTGR = 8, 3
LAYOUTS = [
    # US: each of these needs another key or another SHIFT than the device's own layout.
    ("US", True, [("KeyA", "a", 0), ("Equal", "=", 0), ("Digit9", "(", S), ("KeyZ", "Z", S),
                  ("Equal", "+", S), ("Quote", '"', S), ("Digit0", ")", S),
                  ("Semicolon", ":", S), ("Digit8", "*", S)], 'a=(Z+"):*'),
    ("AZERTY", True, [("KeyQ", "a", 0), ("Equal", "=", 0), ("Digit5", "(", 0),
                      ("Digit3", '"', 0), ("Period", ":", 0), ("Minus", ")", 0),
                      ("Backslash", "*", 0), ("Digit1", "1", S), ("KeyW", "z", 0),
                      ("Digit0", "@", ALTGR)], 'a=(":)*1z@'),
    ("QWERTZ", True, [("KeyY", "z", 0), ("KeyZ", "y", 0), ("Digit0", "=", S),
                      ("Digit8", "(", S), ("Digit2", '"', S), ("Period", ":", S),
                      ("BracketRight", "+", 0), ("BracketRight", "*", S),
                      ("KeyQ", "@", ALTGR), ("Minus", "\\", ALTGR)], 'zy=(":+*@\\'),
    # Device mode: the letter and digit keys by their place (SHIFT+A is GOSUB, AZERTY's A
    # key is the device's Q), every other character as typed.
    ("US device", False, [("KeyA", "A", S), ("Equal", "=", 0), ("Digit9", "(", S),
                          ("Digit1", "1", 0)], "GOSUB=(1"),
    ("AZERTY device", False, [("KeyQ", "a", 0), ("Digit1", "1", S), ("Digit5", "(", 0),
                              ("Equal", "=", 0), ("Period", ":", 0)], "Q1(=:"),
    ("QWERTZ device", False, [("KeyY", "z", 0), ("Digit0", "=", S), ("Digit8", "(", S),
                              ("KeyL", "L", S)], "Y=(PRINT"),
]


def type_events(browser, events):
    for code, key, modifiers in events:
        browser.wait_for("ksDebug.waitsForKey()", what=f"the machine to wait before {key!r}")
        ticks = browser.evaluate("ksDebug.ticks")
        browser.key(code, 0, key, modifiers)
        browser.wait_for(f"ksDebug.ticks >= {ticks + 3}", what="ticks after a key")
    browser.wait_for("ksDebug.waitsForKey()", what="the machine to wait after the keys")
    time.sleep(0.3)


def test_keys(browser, server, args, folder):
    open_page(browser, server)
    for name, ascii_mode, events, typed in LAYOUTS:
        if browser.evaluate("document.getElementById('ascii-mode').checked") != ascii_mode:
            browser.evaluate("document.getElementById('ascii-mode').click()")
        browser.key(*key_event("ready"))
        type_events(browser, [("Home", "Home", 0)] + events)  # Home clears the last line
        # The runner types the same characters in ASCII mode; the LCD shows no key mode.
        # The page's ticks come as the browser's timer allows, so its cursor may be in
        # either phase of its blink by now: the runner's picture of each phase.
        # A letter key types its capital unshifted in ASCII mode, where the runner's
        # script types each character as written.
        script = typed.swapcase() if ascii_mode else typed
        phases = [runner_snap(args.cli, args.listing, ["--command", "--keys", script + wait],
                              folder) for wait in ("", "{wait 15}")]
        got = canvas_rgb(browser)
        if got not in phases:
            compare(browser, phases[0], f"{name} keys typing {typed}")
        print(f"ok: {name} keys type {typed} as the runner does")
    browser.screenshot(os.path.join(args.out, "page-keys.png"))


# ---- the focus ---------------------------------------------------------------------------
# A key event the page's script sees but the browser does not act on: whether the page
# kept the browser from its default.
DISPATCH = """((target, init) => {
  const event = new KeyboardEvent('keydown', Object.assign({ bubbles: true, cancelable: true }, init));
  const kept = !document.getElementById(target).dispatchEvent(event);
  document.getElementById(target).dispatchEvent(new KeyboardEvent('keyup', Object.assign({ bubbles: true }, init)));
  return kept;
})"""

BROWSER_KEYS = [
    {"key": "r", "code": "KeyR", "ctrlKey": True}, {"key": "l", "code": "KeyL", "ctrlKey": True},
    {"key": "t", "code": "KeyT", "ctrlKey": True}, {"key": "w", "code": "KeyW", "ctrlKey": True},
    {"key": "F12", "code": "F12"},
    {"key": "I", "code": "KeyI", "ctrlKey": True, "shiftKey": True},
]


def focused(browser):
    """The focused element's id, or its tag name when it has none."""
    return browser.evaluate("document.activeElement.id || document.activeElement.tagName")


def test_focus(browser, server, args, folder):
    # As in a browser window that has the focus, so that :focus styles apply.
    browser.call("Emulation.setFocusEmulationEnabled", enabled=True)
    open_page(browser, server)
    if focused(browser) != "lcd":
        raise AssertionError("the LCD does not have the focus at start: " + focused(browser))
    ring = browser.evaluate("getComputedStyle(document.getElementById('lcd')).outlineStyle")
    if ring == "none":
        raise AssertionError("the focused LCD shows no focus ring")

    # On the LCD the browser keeps its own keys, and the device gets its keys.
    for init in BROWSER_KEYS:
        if browser.evaluate(f"{DISPATCH}('lcd', {json.dumps(init)})"):
            raise AssertionError(f"the LCD kept {init} from the browser")
    if browser.evaluate("ksDebug.runState()") != 5:
        raise AssertionError("a browser key reached the device")
    print("ok: on the LCD, CTRL+R, CTRL+L, CTRL+T, CTRL+W, F12 and CTRL+SHIFT+I stay the browser's")

    # Off the LCD the page is a page: F8 does not run, Space ticks a checkbox, Enter
    # presses a button.
    browser.evaluate("document.getElementById('capture').focus()")
    browser.key(*key_event("run"))
    time.sleep(0.3)
    if browser.evaluate("ksDebug.runState()") != 5:
        raise AssertionError("F8 on a button ran the program")
    browser.evaluate("document.getElementById('overdrive').focus()")
    browser.call("Input.dispatchKeyEvent", type="keyDown", code="Space", key=" ", text=" ",
                 windowsVirtualKeyCode=32)
    browser.call("Input.dispatchKeyEvent", type="keyUp", code="Space", key=" ",
                 windowsVirtualKeyCode=32)
    browser.wait_for("document.getElementById('overdrive').checked", what="Space to tick Overdrive")
    browser.evaluate("document.getElementById('trace').focus()")
    browser.call("Input.dispatchKeyEvent", type="keyDown", code="Enter", key="Enter", text="\r",
                 windowsVirtualKeyCode=13)
    browser.call("Input.dispatchKeyEvent", type="keyUp", code="Enter", key="Enter",
                 windowsVirtualKeyCode=13)
    browser.wait_for("!document.getElementById('trace-panel').hidden", what="Enter on TRACE")
    print("ok: off the LCD, F8 does nothing, Space ticks a checkbox and Enter presses a button")

    # TRACE is open: Tab on the LCD runs a statement and keeps the focus; Shift+Tab leaves.
    browser.evaluate("document.getElementById('lcd').focus()")
    if not browser.evaluate(f"{DISPATCH}('lcd', {{key: 'Tab', code: 'Tab'}})"):
        raise AssertionError("Tab did not step while TRACE is open")
    browser.key("Tab", 9, "Tab", 8)
    if focused(browser) == "lcd":
        raise AssertionError("Shift+Tab did not leave the LCD")
    browser.evaluate("document.getElementById('trace').click()")
    browser.wait_for("document.getElementById('trace-panel').hidden", what="TRACE to close")
    browser.evaluate("document.getElementById('lcd').focus()")
    browser.key("Tab", 9, "Tab")
    if focused(browser) in ("lcd", "BODY"):
        raise AssertionError("Tab did not leave the LCD")
    print("ok: Tab steps while TRACE is open; Tab and Shift+Tab leave the LCD otherwise")

    # A message box takes the focus, and Escape closes it.
    browser.evaluate(f"document.getElementById('paste-text').value = {json.dumps(BAD_LISTING)}")
    browser.evaluate("document.getElementById('paste-open').click()")
    browser.wait_for("!document.getElementById('message').hidden", what="the load message")
    browser.key("Escape", 27, "Escape")
    browser.wait_for("document.getElementById('message').hidden", what="Escape to close the message")
    if focused(browser) != "lcd":
        raise AssertionError("after the message the focus is on " + focused(browser))
    print("ok: Escape closes a message box, and the LCD has the focus again")

    # F5 off the LCD reloads the page, as in any page (on the LCD it is the capture).
    browser.evaluate("window.beforeReload = true; document.getElementById('run').focus()")
    browser.key("F5", 116, "F5")
    browser.wait_for("!window.beforeReload && window.ksDebug && ksDebug.ready", what="F5 to reload")
    if browser.evaluate("ksDebug.downloads.length") != 0:
        raise AssertionError("F5 off the LCD made a capture")
    print("ok: F5 off the LCD reloads the page")


# ---- the share link ----------------------------------------------------------------------
def message_box(browser):
    return browser.evaluate("""(() => {
      const box = document.getElementById('message');
      return { shown: !box.hidden, kind: box.dataset.kind || '',
               caption: document.getElementById('message-caption').textContent,
               text: document.getElementById('message-text').textContent };
    })()""")


def test_share(browser, server, args, folder):
    open_page(browser, server)
    browser.evaluate("document.getElementById('share').click()")
    browser.wait_for("!document.getElementById('message').hidden", what="the share message")
    box = message_box(browser)
    if box["caption"] == "Error." or box["kind"] != "notice":
        raise AssertionError(f"the share link's success shows as {box}")
    address = browser.evaluate("location.href")
    if "%EF%BB%BF" in address.upper() or "#listing=" not in address:
        raise AssertionError("the share link is " + address[:120])
    print("ok: Share link says so as a notice, and the address carries no byte-order mark")

    # The link opens in a new visit, and so does an older link with the mark in front.
    with open(args.listing, "rb") as f:
        listing = f.read().decode("utf-8")
    older = server.url("index.html") + "#listing=%EF%BB%BF" + urllib.parse.quote(listing, safe="")
    for url in (address, older):
        browser.call("Page.navigate", url="about:blank")
        browser.call("Page.navigate", url=url)
        browser.wait_for("window.ksDebug && ksDebug.ready", what="the link to open")
        box = message_box(browser)
        title = browser.evaluate("document.title")
        if box["shown"] or "[link.bas]" not in title:
            raise AssertionError(f"the link opened with {box} and the title {title!r}")
        browser.key(*key_event("run"))
        type_keys(browser, ["enter"] * 2)
        compare(browser, runner_snap(args.cli, args.listing, ["--keys", "{enter}{enter}"], folder),
                "the demo from a link, run")


# ---- colours and the interval ------------------------------------------------------------
LOOP_LISTING = "[P0]\n10 A=A+1:GOTO 10\n"


def pixels_of(browser, rgb):
    data = canvas_rgb(browser)
    colour = bytes(((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255))
    return sum(1 for i in range(0, len(data), 3) if data[i:i + 3] == colour)


def test_colours(browser, server, args, folder):
    # Colours kept from an earlier visit are on the LCD from the start. They are stored
    # from another address of the page's origin, where no page script writes its own.
    browser.call("Page.enable")
    browser.call("Runtime.enable")
    browser.call("Page.navigate", url=server.url("style.css"))
    stored = [0xFFFF00, 0x808080, 0x203040]
    browser.wait_for(f"localStorage.setItem('ks700.settings', JSON.stringify({{colours: {stored}}})) "
                     "|| true", what="the stored colours")
    open_page(browser, server)
    half = WIDTH * HEIGHT // 2
    if pixels_of(browser, 0x203040) < half:
        raise AssertionError("the LCD does not show the stored background colour at load")
    print("ok: the stored colours are on the LCD at load")

    # A colour changed while a program runs shows at once, and the program goes on.
    fragment = "#listing=" + urllib.parse.quote(LOOP_LISTING, safe="")
    browser.call("Page.navigate", url="about:blank")
    browser.call("Page.navigate", url=server.url("index.html") + fragment)
    browser.wait_for("window.ksDebug && ksDebug.ready && document.title.includes('[link.bas]')",
                     what="the loop to open")
    browser.key(*key_event("run"))
    browser.wait_for("ksDebug.runState() === 0", what="the loop to run")
    browser.evaluate("""(() => {
      const input = document.getElementById('colour-2');
      input.value = '#402010';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      input.dispatchEvent(new Event('change', { bubbles: true }));
    })()""")
    time.sleep(0.3)
    if browser.evaluate("ksDebug.runState()") != 0:
        raise AssertionError("changing a colour stopped the running program")
    if pixels_of(browser, 0x402010) < half:
        raise AssertionError("the new background colour is not on the LCD")
    kept = browser.evaluate("JSON.parse(localStorage.getItem('ks700.settings')).colours")
    if kept != [0xFFFF00, 0x808080, 0x402010]:
        raise AssertionError(f"local storage keeps the colours {kept}")
    print("ok: a colour changed during a run shows at once and the run goes on")

    # The interval set while Overdrive is on waits for Overdrive to end.
    browser.key("F6", 117, "F6")
    browser.wait_for("document.getElementById('overdrive').checked", what="Overdrive on")
    browser.evaluate("""(() => {
      const input = document.getElementById('interval');
      input.value = '100';
      input.dispatchEvent(new Event('change', { bubbles: true }));
    })()""")
    state = browser.evaluate("[document.getElementById('overdrive').checked, ksDebug.interval()]")
    if state != [True, 5]:
        raise AssertionError(f"after the interval changed, Overdrive and the timer are {state}")
    browser.key("F6", 117, "F6")
    browser.wait_for("ksDebug.interval() === 100", what="the new interval after Overdrive")

    # The cursor's blink follows the interval: at 100 ms a phase lasts 417 / 100 + 2 ticks.
    browser.key(*key_event("ready"))
    type_keys(browser, ["1"])  # READY gives way to the line and its cursor
    changes, last = [], None
    deadline = time.time() + 10
    while time.time() < deadline and len(changes) < 4:
        ticks, picture = browser.evaluate(
            "[ksDebug.ticks, " + CANVAS_RGB.replace("return [c.width, c.height, btoa(s)]", "return btoa(s)") + "]")
        if last is not None and picture != last:
            changes.append(ticks)
        last = picture
        time.sleep(0.02)
    gaps = [b - a for a, b in zip(changes, changes[1:])]
    if len(gaps) < 2 or any(g > 8 for g in gaps):
        raise AssertionError(f"the cursor blinked at the ticks {changes}, not every 6 ticks")
    print(f"ok: the cursor's blink follows the interval (changes at ticks {changes})")


# ---- a start that fails ------------------------------------------------------------------
def test_start(browser, server, args, folder):
    serve = "python3 -m http.server -d build/web"
    # (what, the folder served or None, the address when not served, the advice looked for)
    cases = [("missing", os.path.join(folder, "missing"), None, serve),
             ("damaged", os.path.join(folder, "damaged"), None, "make web"),
             ("opened as a file", None,
              "file://" + os.path.abspath(os.path.join(args.web, "index.html")), serve)]
    for _, place, _, _ in cases[:2]:
        os.makedirs(place)
        for f in ["index.html", "page.js", "style.css", "ks700.js", "demo.bas"]:
            shutil.copy(os.path.join(args.web, f), place)
    with open(os.path.join(folder, "damaged", "ks700.wasm"), "wb") as f:
        f.write(b"not a WebAssembly module")
    browser.call("Page.enable")
    browser.call("Runtime.enable")
    for name, place, url, advice in cases:
        served = cdp.StaticServer(place) if place else None
        try:
            browser.call("Page.navigate", url="about:blank")
            browser.call("Page.navigate", url=url or served.url("index.html"))
            said = browser.wait_for(
                "document.getElementById('start-failure') && "
                "!document.getElementById('start-failure').hidden && "
                "document.getElementById('start-failure-text').textContent",
                what=f"the page to say the start failed ({name})")
        finally:
            if served:
                served.stop()
        state = browser.evaluate("""(() => ({
          live: [...document.querySelectorAll('nav button, nav input, nav select')]
                  .filter((c) => !c.disabled).map((c) => c.id),
          focusable: document.getElementById('lcd').tabIndex >= 0,
          status: document.getElementById('status').hidden ? '' : document.getElementById('status').textContent,
        }))()""")
        if advice not in said or "Aborted(" in said or "Aborted(" in state["status"]:
            raise AssertionError(f"{name}: the page says {said!r} (status {state['status']!r})")
        if state["live"] or state["focusable"]:
            raise AssertionError(f"{name}: controls still live: {state}")
        print(f"ok: {name}: {said}")
    browser.screenshot(os.path.join(args.out, "page-start-failed.png"))


# ---- Reload-LIST -------------------------------------------------------------------------
FIRST, SECOND, BROKEN, FIXED = ("[P0]\n10 PRINT 1\n", "[P0]\n10 PRINT 22\n", "10 PRINT 3\n",
                                "[P0]\n10 PRINT 333\n")
# The browser's own file handles from the origin's private file system stand in for a
# file the user picked: Open-LIST asks the page's picker for one.
OPFS = """(async (text) => {
  const root = await navigator.storage.getDirectory();
  const handle = await root.getFileHandle('edit.bas', { create: true });
  const writable = await handle.createWritable();
  await writable.write(text);
  await writable.close();
  window.showOpenFilePicker = async () => [handle];
  return true;
})"""


def run_and_compare(browser, args, folder, listing, what):
    path = os.path.join(folder, "expected.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(listing)
    browser.key(*key_event("run"))
    type_keys(browser, [])
    compare(browser, runner_snap(args.cli, path, [], folder), what)
    browser.key(*key_event("stop"))


def test_reload(browser, server, args, folder):
    open_page(browser, server)
    browser.evaluate(f"{OPFS}({json.dumps(FIRST)})")
    browser.evaluate("document.getElementById('open-list').click()")
    browser.wait_for("document.title.includes('[edit.bas]')", what="the picked file to open")
    run_and_compare(browser, args, folder, FIRST, "a picked file, run")
    # Edited on disk: Reload-LIST, then F7, read the file as it is now; a load that fails
    # and its mended file again show the edit-and-reload loop.
    browser.evaluate(f"{OPFS}({json.dumps(SECOND)})")
    browser.evaluate("document.getElementById('reload').click()")
    time.sleep(0.3)
    run_and_compare(browser, args, folder, SECOND, "the edited file after Reload-LIST")
    browser.evaluate(f"{OPFS}({json.dumps(BROKEN)})")
    browser.evaluate("document.getElementById('lcd').focus()")
    browser.key("F7", 118, "F7")
    browser.wait_for("!document.getElementById('message').hidden", what="the load message")
    browser.evaluate("document.getElementById('message-close').click()")
    browser.evaluate(f"{OPFS}({json.dumps(FIXED)})")
    browser.key("F7", 118, "F7")
    browser.wait_for("document.title.includes('[edit.bas]') && ksDebug.runState() === 5",
                     what="the mended file to load")
    time.sleep(0.3)
    if not browser.evaluate("document.getElementById('message').hidden"):
        raise AssertionError("the mended file did not load: " + message_box(browser)["text"])
    run_and_compare(browser, args, folder, FIXED, "the mended file after F7")
    print("ok: Reload-LIST and F7 read a picked file again after each edit")

    # Without file handles the page keeps the chosen file; once it changed on disk the
    # browser refuses to read it again, and the page says so.
    browser.call("Page.addScriptToEvaluateOnNewDocument",
                 source="delete Window.prototype.showOpenFilePicker; delete window.showOpenFilePicker;")
    reload_page(browser)
    path = os.path.join(folder, "chosen.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FIRST)
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=root, selector="#open-file")["nodeId"]
    browser.call("DOM.setFileInputFiles", files=[path], nodeId=node)
    browser.wait_for("document.title.includes('[chosen.bas]')", what="the chosen file to open")
    browser.evaluate("document.getElementById('reload').click()")
    time.sleep(0.3)
    if message_box(browser)["shown"]:
        raise AssertionError("an unchanged file did not load again: " + message_box(browser)["text"])
    time.sleep(1.1)  # a new modification time
    with open(path, "w", encoding="utf-8") as f:
        f.write(SECOND)
    browser.evaluate("document.getElementById('reload').click()")
    browser.wait_for("!document.getElementById('message').hidden", what="the page to say it cannot")
    said = message_box(browser)["text"]
    if "chosen.bas" not in said or "Open-LIST" not in said:
        raise AssertionError("the page says " + said)
    print("ok: where the browser cannot read the file again, the page says so: " + said)



# ---- the page on every device ------------------------------------------------------------
SIZES = [(360, 740, 3, True), (390, 844, 3, True), (768, 1024, 2, True), (1920, 1080, 1, False)]

# Every visible text on the page as boxes, one per line of text, with what it says.
TEXT_BOXES = """(() => {
  const out = [];
  let n = 0;
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim()) continue;
    const parent = node.parentElement;
    if (parent.closest('select, script, .visually-hidden')) continue;
    const style = getComputedStyle(parent);
    if (style.visibility !== 'visible' || Number(style.opacity) === 0) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    ++n;
    for (const r of range.getClientRects()) {
      if (r.width < 1 || r.height < 1) continue;
      out.push({ node: n, text: node.textContent.trim().slice(0, 30), left: r.left, top: r.top,
                 right: r.right, bottom: r.bottom,
                 id: parent.id || parent.className || parent.tagName });
    }
  }
  return out;
})()"""

LAYOUT = """(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width }; };
  const probe = document.createElement('pre');
  probe.style.cssText = 'position:absolute;visibility:hidden;margin:0;padding:0;border:0';
  const field = document.getElementById('trace-var-0');
  probe.style.font = getComputedStyle(field).font;
  probe.textContent = '0123456789';
  document.body.append(probe);
  const ten = probe.getBoundingClientRect().width;
  probe.remove();
  const fields = [...document.querySelectorAll('#trace-variables pre, #trace-last, #trace-next')];
  return { lcd: box('lcd'), panels: box('panels'), device: box('lcd-frame'),
           width: innerWidth, height: innerHeight,
           scrollWidth: document.documentElement.scrollWidth,
           canvasWidth: document.getElementById('lcd').width,
           narrowest: Math.min(...fields.map((f) => f.clientWidth)) / (ten / 10) };
})()"""


def set_device(browser, width, height, scale, mobile):
    browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=scale, mobile=mobile)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5)


def overlaps(boxes):
    found = []
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a["node"] == b["node"]:
                continue
            # A pixel of slack: neighbouring lines of one paragraph touch.
            if (min(a["right"], b["right"]) - max(a["left"], b["left"]) > 1 and
                    min(a["bottom"], b["bottom"]) - max(a["top"], b["top"]) > 1):
                found.append((a, b))
    return found


def test_layout(browser, server, args, folder):
    for width, height, scale, mobile in SIZES:
        set_device(browser, width, height, scale, mobile)
        # A first visit each time: whether the page's keys show is the device's choice.
        browser.call("Storage.clearDataForOrigin", origin=server.url().rstrip("/"),
                     storageTypes="local_storage")
        open_page(browser, server)
        # The panels as a user opens them: TRACE and its table, the Keys help.
        browser.evaluate("document.getElementById('trace').click()")
        browser.evaluate("document.getElementById('trace-extended').click()")
        browser.evaluate("document.getElementById('help').open = true")
        time.sleep(0.3)
        shot = os.path.join(args.out, f"page-layout-{width}x{height}.png")
        browser.screenshot(shot)
        where = f"{width} x {height}"
        layout = browser.evaluate(LAYOUT)
        lcd = layout["lcd"]
        if lcd["left"] < 0 or lcd["top"] < 0 or lcd["right"] > width or lcd["bottom"] > height:
            raise AssertionError(f"{where}: the LCD {lcd} is not inside the viewport ({shot})")
        if layout["scrollWidth"] > width:
            raise AssertionError(f"{where}: the page is {layout['scrollWidth']} wide ({shot})")
        # Whole pixels where the LCD fits at its zoom or more, all of the room where not.
        shown = lcd["width"] - 4
        if shown < 392 and layout["device"]["width"] - 4 > 392:
            raise AssertionError(f"{where}: the LCD is {shown} wide with room for 392")
        if mobile == (layout["panels"]["top"] < lcd["bottom"]):
            raise AssertionError(f"{where}: the panels are {layout['panels']}, the LCD {lcd}")
        if layout["narrowest"] < 12:
            raise AssertionError(f"{where}: a trace field holds only "
                                 f"{layout['narrowest']:.1f} characters ({shot})")
        shown_keys = browser.evaluate(
            "document.getElementById('keyboard').getClientRects().length > 0")
        if shown_keys != mobile:
            raise AssertionError(f"{where}: the page's keys are shown: {shown_keys}")
        clash = overlaps(browser.evaluate(TEXT_BOXES))
        if clash:
            a, b = clash[0]
            raise AssertionError(f"{where}: {a['text']!r} ({a['id']}) overlaps {b['text']!r} "
                                 f"({b['id']}), {len(clash)} overlaps in all ({shot}): {a} {b}")
        print(f"ok: {where}: the LCD whole at {shown:.0f} px, panels "
              f"{'under' if mobile else 'beside'} it, no text over another")
        # The largest zoom is a limit: the LCD takes the whole LCD pixels its room holds.
        browser.evaluate("(() => { const z = document.getElementById('zoom'); z.value = '12'; "
                         "z.dispatchEvent(new Event('change')); })()")
        time.sleep(0.2)
        layout = browser.evaluate(LAYOUT)
        lcd, room = layout["lcd"], layout["device"]["width"] - 4
        shown = lcd["width"] - 4
        if lcd["left"] < 0 or lcd["right"] > width or layout["scrollWidth"] > width:
            raise AssertionError(f"{where}: at zoom 12 the LCD {lcd} leaves the page")
        if room >= 392 and (shown % 392 or shown + 392 <= room):
            raise AssertionError(f"{where}: at zoom 12 the LCD is {shown} px in {room}")
        browser.screenshot(os.path.join(args.out, f"page-zoom-{width}x{height}.png"))


# The centre of an element: a key of the page's keyboard by its label, or a selector.
CENTRE = """((label, selector) => {
  const target = selector ? document.querySelector(selector) :
    [...document.querySelectorAll('#keyboard .key')].find(
      (k) => k.querySelector('.key-main').textContent === label);
  if (!target) return null;
  target.scrollIntoView({ block: 'nearest' });
  const r = target.getBoundingClientRect();
  return [r.left + r.width / 2, r.top + r.height / 2];
})"""


def tap(browser, label=None, selector=None):
    """A finger on the key (or element) and off again, as a touch screen sends it."""
    point = browser.evaluate(f"{CENTRE}({json.dumps(label)}, {json.dumps(selector)})")
    if point is None:
        raise AssertionError(f"no key {label or selector} on the page")
    x, y = point
    browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    time.sleep(0.05)
    browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def tap_keys(browser, labels):
    """Each key when the machine waits for one, a few ticks between keys."""
    for label in labels:
        browser.wait_for("ksDebug.waitsForKey()", what=f"the machine to wait before {label!r}")
        ticks = browser.evaluate("ksDebug.ticks")
        tap(browser, label)
        browser.wait_for(f"ksDebug.ticks >= {ticks + 3}", what="ticks after a key")
    browser.wait_for("ksDebug.waitsForKey()", what="the machine to wait after the keys")
    time.sleep(0.3)


INPUT_LISTING = "[P0]\n10\tINPUT A\n20\tPRINT A*2;\"\\PI\"\n"


def test_keyboard(browser, server, args, folder):
    set_device(browser, 390, 844, 3, True)
    # An example from the gallery, played on the page's keys: its INPUTs answered.
    open_page(browser, server)
    browser.wait_for("!!document.querySelector('#gallery-list [data-example]')",
                     what="the gallery of examples")
    about = browser.evaluate("document.querySelector('[data-example=\"quadratic-solver.bas\"]')"
                             ".textContent")
    if "Quadratic solver" not in about:
        raise AssertionError(f"the gallery lists the quadratic solver as {about!r}")
    tap(browser, selector='[data-example="quadratic-solver.bas"]')
    browser.wait_for("document.title.includes('[quadratic-solver.bas]')", what="the example")
    tap(browser, selector="#run")
    labels = ["ENTER", "1", "ENTER", "-", "3", "ENTER", "2", "ENTER"]
    tap_keys(browser, labels)
    example = os.path.join(os.path.dirname(args.listing), "quadratic-solver.bas")
    compare(browser, runner_snap(args.cli, example, ["--keys", "{enter}1{enter}-3{enter}2{enter}"],
                                 folder), "the quadratic solver answered on the page's keys")
    lcd = browser.evaluate(LAYOUT)["lcd"]
    if lcd["left"] < 0 or lcd["right"] > 390 or lcd["top"] < 0 or lcd["bottom"] > 844:
        raise AssertionError(f"the LCD {lcd} is not whole on the phone")
    browser.screenshot(os.path.join(args.out, "page-keyboard-example.png"))
    tap(browser, "STOP")

    fragment = "#listing=" + urllib.parse.quote(INPUT_LISTING, safe="")
    open_page(browser, server, fragment)
    if not browser.evaluate("document.getElementById('keyboard').getClientRects().length"):
        raise AssertionError("a touch screen does not show the page's keys")
    path = os.path.join(folder, "input.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(INPUT_LISTING)
    # RUN, an answer typed on the page's keys with an edit in it, Enter.
    tap(browser, selector="#run")
    labels = ["1", "2", "7", "BS", "*", "3", "ENTER"]
    tap_keys(browser, labels)
    expected = runner_snap(args.cli, path, ["--keys", "127{bs}*3{enter}"], folder)
    compare(browser, expected, "an INPUT answered on the page's keys")
    shown = browser.evaluate("ksDebug.cells")
    print(f"ok: the LCD says {shown!r} to a screen reader")
    browser.screenshot(os.path.join(args.out, "page-keyboard-input.png"))

    # Device mode on the command line: SHIFT latches for one key (. types ^), ALT types
    # a function, EX and pi their characters.
    tap(browser, "STOP")
    tap(browser, selector="#ascii-mode")
    tap(browser, "CMD")
    labels = ["2", "SHIFT", ".", "3", "EX", "1", "ALT", "S", "0", "\u03C0", "ENTER"]
    tap_keys(browser, labels)
    latched = browser.evaluate(
        "[...document.querySelectorAll('#keyboard [aria-pressed=\"true\"]')].length")
    if latched:
        raise AssertionError("a latched modifier stayed down after its key")
    expected = runner_snap(args.cli, path, ["--command", "--key-mode", "device", "--keys",
                                            "2{shift+kp.}3{ex}1{alt+s}0{pi}{enter}"], folder)
    compare(browser, expected, "device mode on the page's keys")
    print("ok: on a phone an example opens from the gallery, and the page's keys run it, "
          "answer its INPUTs and type on the command line as the runner's keys do")


# Some 200000 ticks: over an hour and a half at the device's pace of 30 ms.
FAST_LISTING = "[P0]\n10\tFOR I=1 TO 100000\n20\tNEXT I\n30\tPRINT I\n"


def test_fast(browser, server, args, folder):
    fragment = "#listing=" + urllib.parse.quote(FAST_LISTING, safe="")
    open_page(browser, server, fragment)
    path = os.path.join(folder, "loop.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FAST_LISTING)
    # Latched: the loop ends long before its pace would let it, with the speed shown.
    browser.evaluate("document.getElementById('fast-latch').click()")
    browser.key(*key_event("run"))
    speed = browser.wait_for("ksDebug.speed > 1 && ksDebug.speed", timeout=30,
                             what="the speed of fast-forward")
    status = browser.evaluate("document.getElementById('status').textContent")
    if f"\u00D7{speed}" not in status:
        raise AssertionError(f"the status says {status!r} at speed {speed}")
    browser.wait_for("ksDebug.waitsForKey() && ksDebug.ticksRun() > 200000", timeout=60,
                     what="the loop to end in fast-forward")
    compare(browser, runner_snap(args.cli, path, [], folder), "the loop run in fast-forward")
    print(f"ok: Keep fast runs the loop at {status.split()[-1]}")
    browser.evaluate("document.getElementById('fast-latch').click()")

    # Held: fast while the pointer holds the button, the device's pace again after.
    browser.key(*key_event("stop"))
    browser.key(*key_event("run"))
    box = browser.evaluate("(() => { const r = document.getElementById('fast-hold')"
                           ".getBoundingClientRect(); return [r.left + 5, r.top + 5]; })()")
    mouse = dict(x=box[0], y=box[1], button="left", clickCount=1)
    browser.call("Input.dispatchMouseEvent", type="mousePressed", **mouse)
    browser.wait_for("ksDebug.speed > 1", timeout=30, what="fast-forward while held")
    browser.call("Input.dispatchMouseEvent", type="mouseReleased", **mouse)
    browser.wait_for("!document.getElementById('status').textContent.includes('fast')",
                     what="the pace to return")
    before = browser.evaluate("ksDebug.ticksRun()")
    time.sleep(1)
    # At 30 ms a second holds some 33 ticks (and a late timer's catching up); far fewer
    # than a fast-forward batch.
    ran = browser.evaluate("ksDebug.ticksRun()") - before
    if ran > 100:
        raise AssertionError(f"after the button let go {ran} ticks ran in a second")
    print(f"ok: fast-forward while the button is held, {ran} ticks a second after it")


KEPT = """(async () => {
  const names = await caches.keys();
  const counts = [];
  for (const name of names) counts.push((await (await caches.open(name)).keys()).length);
  return { names, counts, controlled: !!navigator.serviceWorker.controller };
})()"""


def test_offline(browser, server, args, folder):
    # A copy of the page, so that a new version of it can be served from the same place.
    site = os.path.join(folder, "site")
    shutil.copytree(args.web, site)
    server.stop()
    server = cdp.StaticServer(site)
    port = server.port
    try:
        open_page(browser, server)
        with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
            worker = f.read()
        files = worker.split("const FILES = [", 1)[1].split("];", 1)[0].count("'")
        kept = browser.wait_for(f"(async () => {{ const k = await ({KEPT}); "
                                f"return k.counts[0] >= {files // 2} && k; }})()",
                                what="the page, the core and the demo to be kept")
        errors = browser.call("Page.getInstallabilityErrors").get("installabilityErrors", [])
        if errors:
            raise AssertionError(f"the page cannot be installed: {errors}")
        print(f"ok: the first visit keeps {kept['counts'][0]} files in {kept['names'][0]}; "
              "the page can be installed")

        # The network gone: the page starts from what it kept and runs.
        server.stop()
        reload_page(browser)
        title = browser.evaluate("document.title")
        if "[demo.bas]" not in title or not browser.evaluate(f"({KEPT})")["controlled"]:
            raise AssertionError(f"offline the page shows {title!r}")
        listed = browser.wait_for("document.querySelectorAll('#gallery-list button').length",
                                  what="the gallery offline")
        shipped = len(os.listdir(os.path.join(site, "examples"))) - 1  # and index.txt
        if listed != shipped:
            raise AssertionError(f"offline the gallery lists {listed} of {shipped} examples")
        tokens = ["6", "kp*", "7", "enter"]
        browser.key(*key_event("ready"))
        type_keys(browser, tokens)
        compare(browser, runner_snap(args.cli, args.listing,
                                     ["--command", "--keys", key_script(tokens)], folder),
                "offline, a calculation on the command line")

        # A new version on the server is what the next visit shows and keeps; the old
        # version's files go.
        with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
            f.write(re.sub(r"const CACHE = '[^']*'", "const CACHE = 'ks700-99.0.0'", worker))
        with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
            page = f.read()
        with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("<head>", '<head>\n<meta name="ks-version" content="99">'))
        server = cdp.StaticServer(site, port)
        reload_page(browser)
        browser.wait_for(f"(async () => (await ({KEPT})).names.join() === 'ks700-99.0.0')()",
                         what="the new version's cache alone")
        server.stop()
        reload_page(browser)
        if not browser.evaluate("!!document.querySelector('meta[name=ks-version]')"):
            raise AssertionError("offline after the update the page is the old one")
        print("ok: offline the page runs from what it kept; a new version replaces it on the "
              "next visit")
    finally:
        server.stop()


# ---- the editor panel ----------------------------------------------------------------------
EDITED = '[P0]\n10 A=6\n20 PRINT "A*7=";A*7'


def type_in_editor(browser, lines):
    """Typed as a person does: text goes in as typed input, Enter between the lines."""
    for i, line in enumerate(lines):
        if i:
            browser.key("Enter", 13, "Enter")
        if line:
            browser.call("Input.insertText", text=line)


def test_editor(browser, server, args, folder):
    open_page(browser, server)
    browser.wait_for("ksDebug.editorReady", what="the editor to start")
    with open(args.listing, "rb") as f:
        demo = f.read().decode("utf-8")
    shown = browser.evaluate("ksDebug.editor.text()")
    if shown.replace("\r\n", "\n") != demo.replace("\r\n", "\n"):
        raise AssertionError("the editor does not show the demo: " + shown[:80])

    # Everything selected and typed over; Run runs the typed text, never saved anywhere.
    browser.evaluate("document.querySelector('#editor-panel .cm-content').focus()")
    # A loaded machine may take a moment to give the editor its focus and selection.
    browser.wait_for("document.activeElement && "
                     "document.activeElement.closest('#editor-panel') !== null",
                     what="the editor to have the focus")
    browser.key("KeyA", 65, "a", 2)
    type_in_editor(browser, EDITED.split("\n"))
    try:
        browser.wait_for(f"ksDebug.editor.text() === {json.dumps(EDITED)}",
                         what="the typed text in the editor")
    except Exception:
        raise AssertionError("the editor holds " + repr(browser.evaluate("ksDebug.editor.text()")))
    browser.evaluate("document.querySelector('#editor-panel .editor-run').click()")
    type_keys(browser, [])
    path = os.path.join(folder, "edited.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(EDITED)
    compare(browser, runner_snap(args.cli, path, [], folder), "the editor's text, run")

    # PRINT in the keyword colour, the string in its own, from the core's highlighting.
    colours = browser.evaluate("""(() => {
      const out = {};
      for (const span of document.querySelectorAll('#editor-panel .cm-line span'))
        out[span.textContent] = getComputedStyle(span).color;
      return out;
    })()""")
    if colours.get("PRINT") != "rgb(0, 51, 179)" or colours.get('"A*7="') != "rgb(6, 125, 23)":
        raise AssertionError(f"the highlighting is {colours}")
    print("ok: typed in the editor and run, the canvas equals the runner's; keywords coloured")

    # A word from another BASIC gets a lint mark on that word, with the check's English.
    # (Run gave the keys to the LCD, for the program's INPUT.)
    browser.evaluate("document.querySelector('#editor-panel .cm-content').focus()")
    browser.key("End", 35, "End", 2)
    type_in_editor(browser, ["", "30 C=A MOD 2"])
    browser.wait_for("!!document.querySelector('#editor-panel .cm-lintRange-warning')",
                     what="a lint mark")
    marked = browser.evaluate("document.querySelector('#editor-panel .cm-lintRange-warning')"
                              ".textContent")
    said = browser.evaluate("ksDebug.editorFindings().map((f) => f.message).join(' | ')")
    if marked != "MOD" or "P0-30" not in said or "A-INT(A/B)*B" not in said:
        raise AssertionError(f"the mark covers {marked!r}, saying {said!r}")
    print("ok: MOD is lint-marked with the check's English: " + said)
    browser.screenshot(os.path.join(browser.shots, "editor.png"))

    # The text stays over a reload of the page; Share link carries it.
    time.sleep(0.5)  # past the editor's store delay
    reload_page(browser)
    browser.wait_for("ksDebug.editorReady", what="the editor to start again")
    kept = browser.evaluate("ksDebug.editor.text()")
    if kept != EDITED + "\n30 C=A MOD 2":
        raise AssertionError("after a reload the editor holds " + repr(kept))
    browser.evaluate("document.querySelector('#editor-panel .editor-share').click()")
    browser.wait_for("location.hash.startsWith('#listing=')", what="the share link")
    linked = urllib.parse.unquote(browser.evaluate("location.hash")[len("#listing="):])
    if linked != kept:
        raise AssertionError("the link carries " + repr(linked))
    print("ok: the editor's text is kept over a reload, and Share link carries it")

    # Write, run, read the error, fix, run again, all in the editor.
    browser.evaluate("document.getElementById('message-close').click()")
    browser.evaluate("document.querySelector('#editor-panel .cm-content').focus()")
    browser.key("KeyA", 65, "a", 2)
    type_in_editor(browser, ["[P0]", "10 A=5", "20 PRINT A/0"])
    browser.evaluate("document.querySelector('#editor-panel .editor-run').click()")
    browser.wait_for("document.querySelector('#editor-panel .editor-status').textContent"
                     ".includes('line 3 here')", what="the run's error in the editor")
    said = browser.evaluate("document.querySelector('#editor-panel .editor-status').textContent")
    line = browser.evaluate("(() => { const s = ksDebug.editor.view.state;"
                            " return s.doc.lineAt(s.selection.main.head).number; })()")
    if "P0-20" not in said or "division" not in said or line != 3:
        raise AssertionError(f"after the error the editor says {said!r}, the cursor on line {line}")
    browser.evaluate("document.querySelector('#editor-panel .cm-content').focus()")
    browser.key("End", 35, "End")
    browser.key("Backspace", 8, "Backspace")
    browser.call("Input.insertText", text="2")
    browser.evaluate("document.querySelector('#editor-panel .editor-run').click()")
    type_keys(browser, [])
    path = os.path.join(folder, "fixed.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write("[P0]\n10 A=5\n20 PRINT A/2")
    compare(browser, runner_snap(args.cli, path, [], folder), "the fixed listing, run again")
    print("ok: the run's error shows in the editor at its line; fixed there, it runs: " + said)


def test_no_editor(browser, server, args, folder):
    server.stop()
    page = os.path.join(folder, "page")
    shutil.copytree(args.web, page)
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                          "web-editor.sh")
    subprocess.run(["bash", script, page], check=True, capture_output=True,
                   env=dict(os.environ, KS700_WEB_EDITOR="off"))
    server = cdp.StaticServer(page)
    try:
        open_page(browser, server)
        said = browser.evaluate("(document.getElementById('editor-missing') || {}).textContent")
        if not said or "without its listing editor" not in said:
            raise AssertionError(f"the page says {said!r}")
        if browser.evaluate("!!document.getElementById('editor-panel')"):
            raise AssertionError("an editor panel without the editor")
        browser.key(*key_event("run"))
        type_keys(browser, ["enter"])
        compare(browser, runner_snap(args.cli, args.listing, ["--keys", "{enter}"], folder),
                "the demo on the page without its editor")
        print("ok: built without the editor, the page says so: " + said)
    finally:
        server.stop()


AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core",
                   "axe.min.js")

AUDIT = """(async () => {
  const result = await axe.run(document, { resultTypes: ['violations'] });
  return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => v.id + ' (' + v.impact + '): ' + v.help + ' at ' +
         v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '));
})()"""

# What has the focus, whether it is one of the page's controls, and whether the focus
# shows (an outline or a ring of its own).
FOCUSED = """(() => {
  const e = document.activeElement;
  if (!e || e === document.body) return null;
  const s = getComputedStyle(e);
  const shows = (s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0) ||
    s.boxShadow !== 'none';
  return { id: e.id || (e.getAttribute('aria-label') || e.textContent).trim(), shows };
})()"""

CONTROLS = """[...document.querySelectorAll('button, input, select, summary, [tabindex="0"]')]
  .filter((e) => e.offsetParent !== null && !e.disabled && e.type !== 'file')
  .map((e) => e.id || (e.getAttribute('aria-label') || e.textContent).trim())"""

SPECIAL_LISTING = "[P0]\n10\tPRINT \"A\\PI\\EX<\";5\n"


def test_access(browser, server, args, folder):
    fragment = "#listing=" + urllib.parse.quote(SPECIAL_LISTING, safe="")
    open_page(browser, server, fragment)
    # The LCD's cells as text, the special characters by their escapes, as the runner
    # writes its frames.
    browser.key(*key_event("run"))
    type_keys(browser, [])
    path = os.path.join(folder, "special.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(SPECIAL_LISTING)
    frames = [l for l in runner(args.cli, path, []).splitlines() if l.startswith("|")]
    expected = frames[-1].strip("|").rstrip()
    region = browser.evaluate("(() => { const r = document.getElementById('lcd-text'); "
                              "return [r.textContent, r.getAttribute('aria-live')]; })()")
    if region != [expected, "polite"]:
        raise AssertionError(f"the live region holds {region}, the runner shows {expected!r}")
    print(f"ok: the LCD's text {expected!r} is in a live region")

    # Every control in the Tab order, each showing that it has the focus.
    browser.evaluate("document.getElementById('keyboard-toggle').click()")
    browser.evaluate("document.getElementById('help').open = true")
    controls = set(browser.evaluate(CONTROLS))
    browser.evaluate("document.activeElement.blur()")
    reached, unmarked = [], []
    for _ in range(len(controls) * 2 + 10):
        browser.key("Tab", 9, "Tab")
        focused = browser.evaluate(FOCUSED)
        if focused is None:
            continue
        if reached and focused["id"] == reached[0]:
            break
        reached.append(focused["id"])
        if not focused["shows"]:
            unmarked.append(focused["id"])
    missing = controls - set(reached)
    if missing:
        raise AssertionError(f"Tab never reaches {sorted(missing)}")
    if unmarked:
        raise AssertionError(f"no visible focus on {unmarked}")
    print(f"ok: Tab reaches all {len(controls)} controls, each with a visible focus")

    if not os.path.exists(AXE):
        print("skipped: the accessibility audit needs axe-core (make web installs it with "
              "npm; it could not)")
        return
    with open(AXE, encoding="utf-8") as f:
        axe = f.read()
    for width, height, scale, mobile in (SIZES[1], SIZES[3]):
        set_device(browser, width, height, scale, mobile)
        browser.evaluate("document.getElementById('trace').click()")
        time.sleep(0.3)
        browser.evaluate(axe + "; true")
        found = browser.evaluate(AUDIT)
        if found:
            raise AssertionError(f"{width} x {height}: the audit finds\n  " + "\n  ".join(found))
        browser.evaluate("document.getElementById('trace').click()")
        print(f"ok: {width} x {height}: axe-core finds nothing serious or critical")


TESTS = {"lcd": test_lcd, "error": test_error, "trace": test_trace, "controls": test_controls,
         "keys": test_keys, "focus": test_focus, "share": test_share, "colours": test_colours,
         "start": test_start, "reload": test_reload, "layout": test_layout,
         "keyboard": test_keyboard, "fast": test_fast,
         "offline": test_offline, "access": test_access, "editor": test_editor,
         "no-editor": test_no_editor}

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=sorted(TESTS))
    parser.add_argument("--cli", required=True)
    parser.add_argument("--web", required=True, help="the built page folder")
    parser.add_argument("--listing", required=True, help="the demo listing")
    parser.add_argument("--out", default=None, help="where screenshots go")
    args = parser.parse_args()
    if args.out:
        os.makedirs(args.out, exist_ok=True)

    def run(browser, server, folder):
        args.out = args.out or folder
        TESTS[args.test](browser, server, args, folder)

    return cdp.run_on_page(args.web, "ks700-web-", run, shots=args.out)


if __name__ == "__main__":
    sys.exit(main())
