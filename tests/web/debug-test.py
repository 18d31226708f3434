#!/usr/bin/env python3
"""The page's debugging tools in headless Chromium against ks700-cli, used as a person
uses them: quick slots kept in local storage over a reload of the page, F10 back one
statement with TRACE open and the Rewind button held, breakpoints and watches in the trace
panel, and Record keys, whose downloaded script the runner replays to the same LCD.

    debug-test.py CASE --cli KS700_CLI --web BUILD_WEB --listing DEMO
Exits 77 (skipped) when Chromium or the built page is missing."""
import argparse
import base64
import importlib.util
import os
import sys
import time
import urllib.parse

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import cdp  # noqa: E402

module_spec = importlib.util.spec_from_file_location("page_test", os.path.join(here, "page-test.py"))
page = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(page)

INPUT = "[P0]\n10 INPUT \"N\",N\n20 PRINT N*2\n30 PRINT \"HELLO\"\n"
COUNT = "[P0]\n10 A=A+1\n20 B=A*2\n30 GOTO 10\n"


def address(listing):
    return "#listing=" + urllib.parse.quote(listing, safe="")


def write(folder, listing):
    path = os.path.join(folder, "listing.bas")
    with open(path, "w", encoding="utf-8") as f:
        f.write(listing)
    return path


def click(browser, element):
    browser.evaluate(f"document.getElementById('{element}').click()")


def said(browser):
    return browser.evaluate("document.getElementById('debug-said').textContent")


def type_into(browser, field, text):
    """Typed into a field of the page and Enter, as the keyboard does it."""
    browser.evaluate(f"document.getElementById('{field}').focus()")
    browser.call("Input.insertText", text=text)
    browser.key("Enter", 13, "Enter")


def focus_lcd(browser):
    browser.evaluate("document.getElementById('lcd').focus()")


def same(browser, picture, what):
    """Load slot clicked and the canvas read in one turn of the page: no tick between."""
    _, _, data = browser.evaluate(
        "document.getElementById('quick-load').click(), " + page.CANVAS_RGB)
    if base64.b64decode(data) != picture:
        raise AssertionError(what + ": the canvas differs from the saved moment's")
    print("ok: " + what)


def test_slots(browser, server, args, folder):
    listing = write(folder, INPUT)
    page.open_page(browser, server, address(INPUT))
    browser.key(*page.key_event("run"))
    page.type_keys(browser, ["2", "1"])
    # The cursor blinks by the tick: the state's own picture, read in the same turn of
    # the page as the save, is the one to come back.
    width, height, data = browser.evaluate(
        "document.getElementById('quick-save').click(), " + page.CANVAS_RGB)
    saved = base64.b64decode(data)
    if not said(browser).startswith("Saved slot 1"):
        raise AssertionError("Save slot said " + repr(said(browser)))
    focus_lcd(browser)
    page.type_keys(browser, ["enter"])
    same(browser, saved, "Load slot goes back to the INPUT with 21 typed")
    focus_lcd(browser)
    page.type_keys(browser, ["5", "enter"])
    page.compare(browser, page.runner_snap(args.cli, listing, ["--keys", "215{enter}"], folder),
                 "the INPUT goes on from the loaded state")
    # The slot outlives the page; another slot is empty; a damaged one changes nothing.
    page.reload_page(browser)
    same(browser, saved, "the slot kept in local storage over a reload")
    browser.evaluate("document.getElementById('slot').value = '2'")
    click(browser, "quick-load")
    if "empty" not in said(browser):
        raise AssertionError("an empty slot said " + repr(said(browser)))
    browser.evaluate("localStorage.setItem(Object.keys(localStorage).find("
                     "(k) => k.endsWith('.1')).replace(/1$/, '2'), btoa('KS7S damaged'))")
    before, after = browser.evaluate(
        f"[{page.CANVAS_RGB}[2], (document.getElementById('quick-load').click(), "
        f"{page.CANVAS_RGB}[2])]")
    if not said(browser).startswith("Not loaded"):
        raise AssertionError("a damaged slot said " + repr(said(browser)))
    if before != after:
        raise AssertionError("a damaged slot changed the LCD")
    print("ok: a damaged slot is refused and changes nothing")


def test_back(browser, server, args, folder):
    page.open_page(browser, server, address(COUNT))
    click(browser, "trace")
    focus_lcd(browser)
    browser.key(*page.key_event("run"))
    nexts = []
    for _ in range(4):
        time.sleep(0.3)  # the panel holds each statement a while: back skips the wait
        nexts.append(browser.evaluate("document.getElementById('trace-next').textContent"))
        browser.key("Tab", 9, "Tab")
        browser.wait_for(f"document.getElementById('trace-next').textContent !== {nexts[-1]!r}")
    next_text = "document.getElementById('trace-next').textContent"
    for want in (nexts[3], nexts[2]):
        browser.key("F10", 121, "F10")
        got = browser.wait_for(f"{next_text} === {want!r} && {next_text}",
                               what=f"NEXT to show {want!r} after F10")
    if browser.evaluate("document.getElementById('trace-last').textContent") != nexts[1]:
        raise AssertionError("LAST after two steps back is not the statement before")
    print("ok: F10 goes back a statement at a time: " + got)
    # Closed, the Rewind button held goes back further the longer it is held.
    click(browser, "trace")
    time.sleep(2)
    browser.evaluate("document.getElementById('rewind').dispatchEvent("
                     "new PointerEvent('pointerdown', {bubbles: true}))")
    time.sleep(0.5)
    browser.evaluate("document.getElementById('rewind').dispatchEvent("
                     "new PointerEvent('pointerup', {bubbles: true}))")
    if not said(browser).startswith("Back ") and said(browser) != "Nothing to go back to":
        raise AssertionError("the held Rewind said " + repr(said(browser)))
    click(browser, "trace")
    a = int(browser.wait_for("document.getElementById('trace-var-0').textContent"))
    if a >= 20:
        raise AssertionError(f"A is {a} after two seconds and a rewind")
    print(f"ok: the held Rewind goes back to A = {a}")


def test_breakpoints(browser, server, args, folder):
    page.open_page(browser, server, address(COUNT))
    click(browser, "trace")
    type_into(browser, "breakpoint", "P0-20 if A>3")
    type_into(browser, "watch", "A*10")
    marks = browser.evaluate("ksDebug.marks")
    if "Breakpoints: P0-20 if A>3" not in marks:
        raise AssertionError("the panel lists " + repr(marks))
    click(browser, "trace")  # closed, the run goes on to the breakpoint
    focus_lcd(browser)
    browser.key(*page.key_event("run"))
    browser.wait_for("ksDebug.atBreakpoint && ksDebug.marks.includes('A*10 = 40')",
                     what="the stop at A=4 with its watch")
    stopped = browser.evaluate("document.getElementById('debug-stopped-line').textContent")
    if not stopped.startswith("20 "):
        raise AssertionError("the stop shows " + repr(stopped))
    click(browser, "debug-continue")
    browser.wait_for("ksDebug.atBreakpoint && ksDebug.marks.includes('A*10 = 50')",
                     what="the next stop after Continue")
    # A click on NEXT clears the breakpoint on its line (the panel open), again sets it.
    click(browser, "trace")
    browser.wait_for("document.getElementById('trace-next').textContent.startsWith('20 ')")
    click(browser, "trace-next")
    browser.wait_for("!ksDebug.marks.includes('Breakpoints')", what="the click to clear it")
    click(browser, "trace-next")
    browser.wait_for("ksDebug.marks.includes('Breakpoints: P0-20')", what="the click to set it")
    type_into(browser, "breakpoint", "P0-70")
    if "P0-70" not in said(browser):
        raise AssertionError("a line that does not exist said " + repr(said(browser)))
    print("ok: breakpoints and watches in the trace panel")


def test_record(browser, server, args, folder):
    listing = write(folder, INPUT)
    downloads = os.path.join(folder, "downloads")
    os.makedirs(downloads)
    page.open_page(browser, server, address(INPUT))
    browser.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    click(browser, "record-keys")
    focus_lcd(browser)
    browser.key(*page.key_event("run"))
    page.type_keys(browser, ["3", "7", "enter"])
    click(browser, "record-keys")
    path = os.path.join(downloads, "ks700-keys.txt")
    for _ in range(100):
        if os.path.exists(path) and os.path.getsize(path) > 0:
            break
        time.sleep(0.1)
    with open(path, encoding="utf-8") as f:
        script = f.read()
    page.compare(browser, page.runner_snap(args.cli, listing, ["--keys", script], folder),
                 f"the downloaded script {script} replays to the page's LCD")


TESTS = {"slots": test_slots, "back": test_back, "breakpoints": test_breakpoints,
         "record": test_record}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=sorted(TESTS))
    parser.add_argument("--cli", required=True)
    parser.add_argument("--web", required=True)
    parser.add_argument("--listing", required=True)
    args = parser.parse_args()
    os.environ["ASAN_OPTIONS"] = "detect_leaks=0"
    return cdp.run_on_page(args.web, "ks700-debug-",
                           lambda browser, server, folder:
                           TESTS[args.test](browser, server, args, folder))


if __name__ == "__main__":
    sys.exit(main())
