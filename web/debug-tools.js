// The page's debugging tools: quick save slots kept in local storage, Back (F10; held, it
// rewinds) and a Rewind button to hold, breakpoints and watches in the trace panel, and
// Record keys, which downloads the keys as a --keys script for ks700-cli run. Everything
// goes through the core's calls; `page` lends the page's own helpers.
'use strict';

window.ksDebugTools = function (M, page) {
  const $ = (id) => document.getElementById(id);
  const HELD_GAP = 150;    // ms: a key's repeat, or the Rewind button's own, is faster
  const REWIND_EVERY = 60; // ms between the presses of the held Rewind button
  let lastBack = 0;
  let backRun = 0;
  let rewinding = null;
  let showing = null;  // a show() to come

  function say(line) {
    $('debug-said').textContent = line;
  }

  // ---- quick slots ------------------------------------------------------------------------
  function slotKey() {
    return 'ks700.state.' + (page.text(2) || 'ks700') + '.' + $('slot').value;
  }

  function toBase64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 4096) {
      s += String.fromCharCode.apply(null, bytes.subarray(i, Math.min(bytes.length, i + 4096)));
    }
    return btoa(s);
  }

  function quickSave() {
    const p = M._ks_save_state();
    if (!p) {
      say(page.text(90));
      return;
    }
    const bytes = M.HEAPU8.slice(p, p + M._ks_state_length());
    try {
      localStorage.setItem(slotKey(), toBase64(bytes));
      say('Saved slot ' + $('slot').value + ' (' + bytes.length + ' bytes)');
    } catch (e) {
      say('The browser keeps no more: ' + e.name);
    }
  }

  function quickLoad() {
    const kept = localStorage.getItem(slotKey());
    if (kept === null) {
      say('Slot ' + $('slot').value + ' is empty for this listing');
      return;
    }
    let bytes;
    try {
      bytes = Uint8Array.from(atob(kept), (c) => c.charCodeAt(0));
    } catch (e) {
      bytes = new Uint8Array(0);
    }
    const bits = page.withBytes(bytes, (p, n) => M._ks_load_state(p, n));
    if (bits < 0) {
      say('Not loaded: ' + page.text(90));
      return;
    }
    page.take(bits);
    say('Loaded slot ' + $('slot').value);
    show();
    page.refresh();
  }

  // ---- back and rewind --------------------------------------------------------------------
  function back(held) {
    const now = performance.now();
    backRun = held || now - lastBack < HELD_GAP ? backRun + 1 : 0;
    lastBack = now;
    page.take(M._ks_back(backRun));
    say(page.text(90));
    show();
    page.refresh();
  }

  function startRewind() {
    if (rewinding !== null) return;
    backRun = 0;
    back(false);
    rewinding = setInterval(() => back(true), REWIND_EVERY);
  }

  function stopRewind() {
    if (rewinding === null) return;
    clearInterval(rewinding);
    rewinding = null;
  }

  // ---- breakpoints and watches ------------------------------------------------------------
  function toggleBreakpoint(breakpoint) {
    const done = page.withUnits(breakpoint, (p, n) => M._ks_toggle_breakpoint(p, n));
    say(page.text(90));
    show();
    return done;
  }

  function toggleAtLine(line) {
    if (!line) return;
    page.withUnits(line, (p, n) => M._ks_toggle_breakpoint_at(p, n));
    say(page.text(90));
    show();
  }

  // The breakpoints and the watches' values, and where a breakpoint stopped the run.
  function show() {
    const lines = [];
    const breakpoints = page.text(91).split('\n').filter((l) => l);
    if (breakpoints.length) lines.push('Breakpoints: ' + breakpoints.join(', '));
    for (const w of page.text(92).split('\n')) if (w) lines.push(w);
    $('debug-marks').textContent = lines.join('\n');
    const stopped = M._ks_at_breakpoint() !== 0;
    $('debug-stopped').hidden = !stopped;
    if (stopped) $('debug-stopped-line').textContent = page.text(94);
    page.debug.marks = $('debug-marks').textContent;
    page.debug.atBreakpoint = stopped;
  }

  // ---- recorded keys ----------------------------------------------------------------------
  function toggleRecording() {
    const button = $('record-keys');
    if (!M._ks_recording()) {
      M._ks_start_recording();
      button.setAttribute('aria-pressed', 'true');
      button.textContent = 'Save keys';
      say('Recording keys: click again to download them as a script');
      return;
    }
    const script = page.text(93);
    M._ks_stop_recording();
    button.setAttribute('aria-pressed', 'false');
    button.textContent = 'Record keys';
    page.download('ks700-keys.txt', new TextEncoder().encode(script), 'text/plain');
    page.debug.recordedScript = script;
    say('The keys are in ks700-keys.txt: ks700-cli run LISTING --keys "$(cat ks700-keys.txt)"');
  }

  // ---- wiring -----------------------------------------------------------------------------
  const slot = $('slot');
  for (let n = 1; n <= 9; ++n) slot.add(new Option(String(n), String(n)));
  $('quick-save').addEventListener('click', quickSave);
  $('quick-load').addEventListener('click', quickLoad);
  $('back').addEventListener('click', () => back(false));
  const rewind = $('rewind');
  rewind.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    startRewind();
  });
  for (const end of ['pointerup', 'pointerleave', 'pointercancel']) rewind.addEventListener(end, stopRewind);
  rewind.addEventListener('keydown', (e) => {
    if (e.key === ' ' || e.key === 'Enter') back(e.repeat);
  });
  $('record-keys').addEventListener('click', toggleRecording);
  $('breakpoint').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.stopPropagation();
    if (toggleBreakpoint(e.target.value)) e.target.value = '';
  });
  $('watch').addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.stopPropagation();
    page.withUnits(e.target.value, (p, n) => M._ks_add_watch(p, n));
    e.target.value = '';
    show();
  });
  $('trace-last').addEventListener('click', (e) => toggleAtLine(e.target.textContent));
  $('trace-next').addEventListener('click', (e) => toggleAtLine(e.target.textContent));
  $('debug-continue').addEventListener('click', () => {
    page.take(M._ks_continue());
    show();
  });
  $('debug-step').addEventListener('click', () => {
    page.take(M._ks_step());
    show();
  });
  $('debug-clear').addEventListener('click', () => {
    M._ks_clear_breakpoints();
    show();
  });

  return {
    // F10 on the LCD: back; its repeat while held rewinds. True when the key was taken.
    key(event) {
      if (event.key !== 'F10') return false;
      back(event.repeat);
      return true;
    },
    // After the calls that run the machine: the watches follow it, a few times a second
    // at most while it runs.
    changed(bits) {
      if (!(bits & (2 | 32)) || showing) return;
      showing = setTimeout(() => {
        showing = null;
        show();
      }, 100);
    },
    show,
    quickSave,
    quickLoad,
  };
};
