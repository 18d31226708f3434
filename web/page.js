// The page: holds one session of the WebAssembly core and shows it. Keys pressed while
// the LCD has the focus go in as typed characters or as the host platform's virtual-key
// codes, a timer ticks the session, and the LCD, sounds and texts the session gives are
// painted, played and shown. No interpreter logic lives here.
'use strict';

(function () {
  const SETTINGS_KEY = 'ks700.settings';
  const SHIFT = 1, CTRL = 2, ALT = 4;
  // What the binding names once (read at start): the product's title, the bits of a
  // call's changes, the run states' names and the settings' limits.
  let TITLE = '';
  let CH = {};
  let RUN_STATES = {};
  let LIMITS = {};
  const VK_V = 86;

  // Physical keys to virtual-key codes (the host platform's published numbering).
  const VK = {
    Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, Pause: 19, Escape: 27, Space: 32,
    PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
    ArrowDown: 40, Insert: 45, Delete: 46,
    NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110,
    NumpadDivide: 111,
    Semicolon: 186, Equal: 187, Comma: 188, Minus: 189, Period: 190, Slash: 191,
    Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
    IntlBackslash: 226, IntlRo: 226, IntlYen: 220,
  };
  for (let i = 0; i < 26; ++i) VK['Key' + String.fromCharCode(65 + i)] = 65 + i;
  for (let i = 0; i < 10; ++i) {
    VK['Digit' + i] = 48 + i;
    VK['Numpad' + i] = 96 + i;
  }
  for (let i = 1; i <= 12; ++i) VK['F' + i] = 111 + i;
  const MODIFIER_CODES = {
    ShiftLeft: SHIFT, ShiftRight: SHIFT, ControlLeft: CTRL, ControlRight: CTRL,
    AltLeft: ALT, AltRight: ALT,
  };

  const $ = (id) => document.getElementById(id);
  const canvas = $('lcd');
  const context = canvas.getContext('2d');
  const frame = document.createElement('canvas');
  const frameContext = frame.getContext('2d');
  let image = null;

  let M = null;            // the module
  let held = 0;            // modifier bits down now
  let timer = null;
  let traceOpen = false;
  let lcdDirty = true;
  let gifRecorder = null;  // the Record GIF toggle (gif-record.js)
  let debugTools = null;   // slots, back, breakpoints, recorded keys (debug-tools.js)
  let audio = null;        // the AudioContext, made on the first gesture
  let source = null;       // the looping note
  let noteNumber = 0;      // tells a decode that finished too late from the current note
  let pendingSound = null; // a note that began before the first gesture
  let settings = {};
  let chosen = null;       // the file the listing came from, for Reload-LIST
  let keyboard = null;     // the keys drawn on the page
  let latched = 0;         // modifier bits latched on the page's keys
  let fastHeld = false;    // the fast-forward button held down
  let raceTimer = null;    // the next fast-forward batch
  let meter = { start: 0, ticks: 0, speed: 0 };
  let shownCells = null;   // the LCD's text as the live region last had it

  // What the tests read.
  const debug = window.ksDebug = { ready: false, ticks: 0, speed: 0, traceNext: [], soundsStarted: 0, soundsDecoded: 0,
    soundsStopped: 0, downloads: [], messages: [] };

  // ---- texts between the page and the module ----------------------------------------
  function withUnits(text, use) {
    const p = M._ks_alloc(text.length * 2 + 2);
    const heap = new Uint16Array(M.HEAPU8.buffer, p, text.length + 1);
    for (let i = 0; i < text.length; ++i) heap[i] = text.charCodeAt(i);
    heap[text.length] = 0;
    try {
      return use(p, text.length);
    } finally {
      M._ks_free(p);
    }
  }

  function withBytes(bytes, use) {
    const p = M._ks_alloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, p);
    try {
      return use(p, bytes.length);
    } finally {
      M._ks_free(p);
    }
  }

  function unitsAt(p, length) {
    const units = new Uint16Array(M.HEAPU8.buffer, p, length);
    let out = '';
    for (let i = 0; i < length; i += 4096) {
      out += String.fromCharCode.apply(null, units.subarray(i, Math.min(length, i + 4096)));
    }
    return out;
  }

  function text(which) {
    const p = M._ks_text(which);
    return unitsAt(p, M._ks_text_length());
  }

  // ---- host calls from the module ----------------------------------------------------
  const host = {
    playSound(p, length) {
      const bytes = M.HEAPU8.slice(p, p + length);
      stopNote();
      ++debug.soundsStarted;
      const number = ++noteNumber;
      if (!audio) {
        pendingSound = bytes;
        return;
      }
      playNote(bytes, number);
    },
    stopSound() {
      ++debug.soundsStopped;
      ++noteNumber;
      pendingSound = null;
      stopNote();
    },
    showMessage(p, length, englishPointer, englishLength) {
      showMessage(unitsAt(p, length), unitsAt(englishPointer, englishLength));
    },
    copyText(p, length) {
      const copied = unitsAt(p, length);
      if (navigator.clipboard) navigator.clipboard.writeText(copied).catch(() => {});
    },
    saveFile(namePointer, nameLength, p, length) {
      download(unitsAt(namePointer, nameLength), M.HEAPU8.slice(p, p + length));
    },
  };

  // ---- sound ---------------------------------------------------------------------------
  function playNote(bytes, number) {
    audio.decodeAudioData(bytes.buffer).then((buffer) => {
      ++debug.soundsDecoded;
      if (number !== noteNumber) return;
      stopNote();
      source = audio.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.connect(audio.destination);
      source.start();
    }).catch(() => {});
  }

  function stopNote() {
    if (!source) return;
    try {
      source.stop();
    } catch (e) { /* already stopped */ }
    source.disconnect();
    source = null;
  }

  // Browsers let a page sound only after the user did something on it.
  function startAudio() {
    if (!audio) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio = new Context();
      if (pendingSound) {
        playNote(pendingSound, noteNumber);
        pendingSound = null;
      }
    }
    if (audio.state === 'suspended') audio.resume();
  }

  // ---- painting ------------------------------------------------------------------------
  function paint() {
    lcdDirty = false;
    const width = M._ks_lcd_width(), height = M._ks_lcd_height(), stride = M._ks_lcd_stride();
    const p = M._ks_lcd();
    const heap = M.HEAPU8;
    const out = image.data;
    for (let y = 0; y < height; ++y) {
      let from = p + y * stride, to = y * width * 4;
      for (let x = 0; x < width; ++x, from += 3, to += 4) {
        out[to] = heap[from + 2];
        out[to + 1] = heap[from + 1];
        out[to + 2] = heap[from];
        out[to + 3] = 255;
      }
    }
    frameContext.putImageData(image, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(frame, 0, 0, canvas.width, canvas.height);
  }

  function applyZoom() {
    const zoom = M._ks_zoom();
    canvas.width = M._ks_lcd_width() * zoom;
    canvas.height = M._ks_lcd_height() * zoom;
    $('zoom').value = String(zoom);
    lcdDirty = true;
    fitLcd();
  }

  // The LCD as large as its room allows, the zoom setting at most: a whole number of
  // screen pixels for each LCD pixel where it fits, nearest neighbour below that, so the
  // 12 cells always show whole.
  function fitLcd() {
    if (!M) return;
    const width = M._ks_lcd_width(), height = M._ks_lcd_height();
    const room = $('lcd-frame').clientWidth - 4;  // the border
    let scale = Math.min(M._ks_zoom(), room / width);
    if (scale >= 1) scale = Math.floor(scale);
    canvas.style.width = Math.floor(width * scale) + 'px';
    canvas.style.height = Math.floor(height * scale) + 'px';
  }

  // A point on the LCD as the session counts it: pixels of the canvas at its zoom.
  function lcdPoint(event) {
    const box = canvas.getBoundingClientRect();
    const inner = canvas.clientWidth || 1;
    const x = (event.clientX - box.left - canvas.clientLeft) * canvas.width / inner;
    const y = (event.clientY - box.top - canvas.clientTop) * canvas.height / (canvas.clientHeight || 1);
    return [Math.floor(x), Math.floor(y)];
  }

  // ---- what a call changed -------------------------------------------------------------
  function take(bits) {
    if (debugTools) debugTools.changed(bits);
    if (bits & CH.lcd) lcdDirty = true;
    if (bits & CH.traceToggle) setTrace(!traceOpen);
    if (bits & (CH.traceRefresh | CH.traceReload)) showTrace();
    if (bits & CH.zoom) {
      applyZoom();
      saveSettings();
    }
    if (bits & CH.interval) {
      $('overdrive').checked = M._ks_overdrive() !== 0;
      startTimer();
    }
    if (bits & CH.listing) showTitle();
    if (bits & (CH.cells | CH.lcd)) {
      showStatus();
      keepChoices();
    }
  }

  // A digit on the page line or a click on the LCD may choose another page or angle
  // unit: the controls follow, and the settings keep the choice.
  function keepChoices() {
    const page = M._ks_page(), angle = M._ks_angle();
    if (page === settings.page && angle === settings.angle) return;
    $('page').value = String(page);
    $('angle').value = String(angle);
    saveSettings();
  }

  function refresh() {
    if (gifRecorder) gifRecorder.pull();
    if (lcdDirty) paint();
    showCells();
  }

  // The 12 cells as text for a screen reader, the special characters by their escapes
  // (\pi); a polite live region, so a running program's output does not drown it.
  function showCells() {
    const cells = text(3).replace(/\s+$/, '');
    if (cells === shownCells) return;
    shownCells = cells;
    $('lcd-text').textContent = cells || ' ';
    debug.cells = cells;
  }

  function showTitle() {
    const name = text(2);
    const title = name ? TITLE + ' [' + name + ']' : TITLE;
    $('title').textContent = title;
    document.title = title;
  }

  function showStatus() {
    const state = M._ks_run_state();
    let line = 'P' + M._ks_page() + '  ' + (RUN_STATES[state] || String(state));
    if (M._ks_overdrive()) line += '  overdrive';
    if (fastOn()) line += '  fast-forward' + (meter.speed ? ' \u00D7' + meter.speed : '');
    $('status').textContent = line;
    showError();
  }

  function showError() {
    const detail = text(0);
    if ($('error-detail').textContent !== detail) {
      $('error-detail').textContent = detail;
      const english = text(5);
      $('error-english').textContent = english === detail ? '' : english;
      window.dispatchEvent(new CustomEvent('ks700-error'));
    }
  }

  // A message box of the system: its own text, and its English where that differs. It
  // takes the focus, so Enter or Escape closes it; the LCD has it again afterwards.
  function showMessage(message, english) {
    openBox('error', 'Error.', message, english);
  }

  // The page's own word that something worked, in a box that does not look like an error.
  function showNotice(caption, message) {
    openBox('notice', caption, message, '');
  }

  function openBox(kind, caption, message, english) {
    debug.messages.push(message);
    const box = $('message');
    box.dataset.kind = kind;
    box.setAttribute('role', kind === 'error' ? 'alertdialog' : 'dialog');
    $('message-caption').textContent = caption;
    $('message-text').textContent = message;
    $('message-english').textContent = english && english !== message ? english : '';
    box.hidden = false;
    $('message-close').focus();
  }

  function closeBox() {
    $('message').hidden = true;
    focusLcd();
  }

  // After a control did its work the keys go to the LCD again, unless a message waits.
  function focusLcd() {
    if ($('message').hidden) canvas.focus();
  }

  // The TRACE panel: its labels from the core, its fields as the core's trace texts.
  function buildTracePanel() {
    $('trace-caption').textContent = text(50);
    $('trace-position-heading').textContent = text(51);
    $('trace-variable-heading').textContent = text(52);
    $('trace-last-label').textContent = text(53);
    $('trace-next-label').textContent = text(54);
    $('trace-dollar-label').textContent = text(55);
    $('trace-extended').textContent = text(57);
    $('trace2-caption').textContent = text(58);
    const grid = $('trace-variables');
    const cell = (label, id, column, row) => {
      const box = document.createElement('div');
      box.className = 'trace-cell';
      box.style.gridColumn = String(column);
      box.style.gridRow = String(row);
      const name = document.createElement('span');
      name.textContent = label;
      const field = document.createElement('pre');
      field.id = id;
      box.append(name, field);
      grid.append(box);
    };
    // A to F in the first column, G to L in the next, ...; the context below Z's column.
    for (let i = 0; i < 26; ++i) cell(text(60 + i), 'trace-var-' + i, Math.floor(i / 6) + 1, i % 6 + 1);
    cell(text(56), 'trace-context', 5, 6);
  }

  function setTrace(open) {
    traceOpen = open;
    M._ks_set_trace_open(open ? 1 : 0);
    $('trace-panel').hidden = !open;
    lcdDirty = true;
    if (open) showTrace();
  }

  function showTrace() {
    if (!traceOpen) return;
    const next = text(11);
    if (debug.traceNext[debug.traceNext.length - 1] !== next) debug.traceNext.push(next);
    $('trace-last').textContent = text(10);
    $('trace-next').textContent = next;
    $('trace-dollar').textContent = text(12);
    $('trace-context').textContent = text(13);
    for (let i = 0; i < 26; ++i) $('trace-var-' + i).textContent = text(20 + i);
    if (!$('trace2-panel').hidden) $('trace2').textContent = text(14);
  }

  // ---- the timer -----------------------------------------------------------------------
  // Ticks at the session's interval; a late timer catches up a little, as browsers
  // slow timers down and clamp short ones.
  function startTimer() {
    if (timer !== null) clearInterval(timer);
    const interval = M._ks_interval();
    M._ks_start_clock(performance.now());
    timer = setInterval(() => {
      if (racing()) {
        race();
        M._ks_start_clock(performance.now());
        return;
      }
      M._ks_set_modifiers(held | latched);
      const before = M._ks_ticks_run();
      take(M._ks_run_due(performance.now()));
      debug.ticks += M._ks_ticks_run() - before;
      refresh();
    }, interval);
  }

  // ---- fast-forward -------------------------------------------------------------------------
  // While the button is held or Keep fast is checked, ticks run back to back in batches
  // (as in the window), each batch short enough that the LCD and keys keep up. A
  // machine that waits for a key has nothing to run ahead: the timer ticks it as usual.
  const BATCH_MS = 15;
  const BATCH_TICKS = 1 << 30;

  function fastOn() {
    return fastHeld || $('fast-latch').checked;
  }

  function racing() {
    return fastOn() && !M._ks_waits_for_key() && !M._ks_waits_for_step();
  }

  function race() {
    if (raceTimer !== null) return;
    raceTimer = setTimeout(() => {
      raceTimer = null;
      if (!racing()) return;
      M._ks_set_modifiers(held | latched);
      take(M._ks_run_for(BATCH_MS, BATCH_TICKS));
      // A run that ends sooner than a meter period shows its speed when it ends.
      measureSpeed(!racing());
      refresh();
      race();
    }, 0);
  }

  function fastChanged() {
    const on = fastOn();
    M._ks_set_muted(on ? 1 : 0);
    $('fast-hold').setAttribute('aria-pressed', on ? 'true' : 'false');
    meter = { start: performance.now(), ticks: M._ks_ticks_run(), speed: 0 };
    debug.speed = 0;
    showStatus();
    if (on) race();
  }

  // The speed against the device's own pace, shown as xN every half second.
  function measureSpeed(atOnce) {
    const now = performance.now();
    const ticks = M._ks_ticks_run() - meter.ticks;
    if (now - meter.start < (atOnce ? 1 : 500) || ticks <= 0) return;
    const speed = Math.max(1, Math.round(ticks / (now - meter.start) * M._ks_interval()));
    meter = { start: now, ticks: M._ks_ticks_run(), speed };
    debug.speed = speed;
    showStatus();
  }

  function setFastHeld(on) {
    if (fastHeld === on) return;
    fastHeld = on;
    fastChanged();
  }

  // ---- the keys on the page -------------------------------------------------------------------
  // A key of the page's keyboard goes to the session as a key of the physical keyboard
  // does: pressed with the modifiers held (here also those latched), released later.
  function pressPageKey(key, latchedBits) {
    startAudio();
    const modifiers = held | latchedBits;
    let vk = 0;
    if (key.unit !== undefined && (!latchedBits || M._ks_ascii_mode())) {
      take(M._ks_type(key.unit.charCodeAt(0), 0));
      vk = M._ks_typed_key();
    } else {
      vk = key.unit !== undefined ? key.deviceVk : key.vk;
      take(M._ks_press(vk, modifiers, 0));
    }
    refresh();
    return { vk };
  }

  function releasePageKey(token, latchedBits) {
    if (token.vk) M._ks_release(token.vk, held | latchedBits);
  }

  function keyLegend(unit, column) {
    const p = M._ks_key_text(unit, column);
    return unitsAt(p, M._ks_text_length());
  }

  function buildKeyboard() {
    keyboard = window.KsKeyboard.build($('keyboard'), {
      press: pressPageKey, release: releasePageKey, legend: keyLegend,
      latched: (bits) => {
        latched = bits;
        M._ks_set_modifiers(held | latched);
      },
    });
    // Shown at first on a touch screen, where no keyboard may come up; elsewhere on request.
    const shown = typeof settings.keyboard === 'boolean' ? settings.keyboard
      : window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    showKeyboard(shown);
  }

  function showKeyboard(shown) {
    $('keyboard').hidden = !shown;
    $('keyboard-toggle').setAttribute('aria-expanded', shown ? 'true' : 'false');
  }

  // ---- keys ------------------------------------------------------------------------------
  // Keys reach the device only while the LCD has the focus; everywhere else the page
  // behaves as a page. Printable keys go in by the character they type, so that any
  // keyboard layout types what its keys show; device mode keeps the letter and digit
  // keys by their place, as the device's SHIFT, CTRL and ALT legends sit on them.
  const down = new Map();  // event.code -> the virtual key it pressed

  // AltGr arrives as CTRL with ALT on some systems: it types a character, it is not the
  // device's CTRL or ALT.
  function altGraph(event) {
    return (event.getModifierState && event.getModifierState('AltGraph')) ||
      (event.ctrlKey && event.altKey);
  }

  function modifiersOf(event) {
    if (altGraph(event)) return event.shiftKey ? SHIFT : 0;
    return (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0);
  }

  // The browser's own keys, even on the LCD: reload, the address bar, a new tab, closing
  // the tab, the developer tools, and whatever the system's command key does.
  function browserKey(event) {
    if (event.metaKey || event.key === 'F12') return true;
    if (!event.ctrlKey || event.altKey) return false;
    const k = event.key.length === 1 ? event.key.toLowerCase() : '';
    if (event.shiftKey) return k === 'i';
    return k === 'r' || k === 'l' || k === 't' || k === 'w';
  }

  // What a key event asks of the session: { unit } to type a character, { vk } to press a
  // key, or null for a key the device has no use for.
  function pressOf(event) {
    const key = event.key || '';
    const place = VK[event.code] || 0;
    if (key.length !== 1) {
      // A named key (with NumLock off the keypad names its editing key). A dead key or
      // one an input method takes types nothing.
      if (Object.prototype.hasOwnProperty.call(VK, key)) return { vk: VK[key] };
      return key === 'Unidentified' && place ? { vk: place } : null;
    }
    if (event.code.startsWith('Numpad') && place) return { vk: place };
    const command = (event.ctrlKey || event.altKey) && !altGraph(event);
    if (M._ks_ascii_mode()) {
      // CTRL+C and CTRL+V copy and paste: the letter the key shows, as the browser's own
      // shortcuts take it.
      if (!command) return { unit: key.charCodeAt(0) };
      if (/^[a-z]$/i.test(key)) return { vk: key.toUpperCase().charCodeAt(0) };
      return place ? { vk: place } : null;
    }
    if (/^(Key[A-Z]|Digit[0-9])$/.test(event.code) && (command || /^[A-Za-z0-9]$/.test(key))) {
      return { vk: place };
    }
    if (command) return place ? { vk: place } : null;
    return { unit: key.charCodeAt(0) };
  }

  function onKeyDown(event) {
    if (MODIFIER_CODES[event.code]) {
      held = modifiersOf(event) | (altGraph(event) ? 0 : MODIFIER_CODES[event.code]);
      if (event.code.startsWith('Alt')) event.preventDefault();  // no menu bar
      return;
    }
    held = modifiersOf(event);
    if (debugTools && debugTools.key(event)) {
      event.preventDefault();
      return;
    }
    if (browserKey(event)) return;
    // Tab and Shift+Tab leave the LCD; while TRACE is open Tab runs one statement.
    if (event.key === 'Tab' && (!traceOpen || event.shiftKey)) return;
    const press = pressOf(event);
    if (!press) return;
    // CTRL+V in ASCII mode: the browser's paste event brings the clipboard's text, and
    // the key goes to the session then.
    if (press.vk === VK_V && held === CTRL && M._ks_ascii_mode()) return;
    event.preventDefault();
    if (press.vk === VK.F7) {
      reloadListing();
      return;
    }
    if (press.unit !== undefined) {
      take(M._ks_type(press.unit, event.repeat ? 1 : 0));
      const vk = M._ks_typed_key();
      if (vk) down.set(event.code, vk);
    } else {
      take(M._ks_press(press.vk, held, event.repeat ? 1 : 0));
      down.set(event.code, press.vk);
    }
    refresh();
  }

  function onKeyUp(event) {
    if (MODIFIER_CODES[event.code]) {
      held = modifiersOf(event) & ~MODIFIER_CODES[event.code];
      if (event.code.startsWith('Alt')) event.preventDefault();
      return;
    }
    held = modifiersOf(event);
    const vk = down.get(event.code);
    if (vk === undefined) return;
    down.delete(event.code);
    M._ks_release(vk, held);
  }

  // The LCD lost the focus: every key it pressed is up.
  function releaseAll() {
    held = 0;
    for (const vk of down.values()) M._ks_release(vk, 0);
    down.clear();
  }

  function onPaste(event) {
    if (document.activeElement !== canvas || !M._ks_ascii_mode()) return;
    event.preventDefault();
    const pasted = (event.clipboardData && event.clipboardData.getData('text/plain')) || '';
    withUnits(pasted, (p, n) => M._ks_set_clipboard(p, n));
    // The key counts as pressed since the last tick; its own key-up may never come
    // (a paste from the browser's menu), so it is up again at once.
    take(M._ks_press(VK_V, CTRL, 0));
    M._ks_release(VK_V, held);
    refresh();
  }

  // ---- listings --------------------------------------------------------------------------
  function openBytes(name, bytes) {
    withUnits(name, (np, nn) => withBytes(bytes, (bp, bn) => M._ks_put_file(np, nn, bp, bn)));
    const ok = withUnits(name, (p, n) => M._ks_open(p, n));
    afterOpen(ok);
    return ok;
  }

  // A listing's own text, as a link or a paste brings it; a byte-order mark in front
  // (from a text copied out of a file) is not part of the listing.
  function openText(listing, name) {
    chosen = null;
    const text = listing.replace(/^\uFEFF/, '');
    const ok = withUnits(text, (tp, tn) => withUnits(name, (np, nn) =>
      M._ks_open_text(tp, tn, np, nn)));
    afterOpen(ok);
    return ok;
  }

  function afterOpen(ok) {
    if (!ok) showMessage(text(1), text(6));
    window.dispatchEvent(new CustomEvent('ks700-listing', { detail: { ok } }));
    showTitle();
    showStatus();
    lcdDirty = true;
    refresh();
  }

  // A chosen or dropped file; `handle` (the File System Access API's, where the browser
  // has it) lets Reload-LIST read the file as it is on disk then.
  function openFile(file, handle) {
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      chosen = { name: file.name, file, handle: handle || null };
      openBytes(file.name, new Uint8Array(buffer));
    }).catch((e) => showMessage('The file ' + file.name + ' cannot be read: ' +
      (e && e.message ? e.message : e)));
  }

  function chooseFile() {
    window.showOpenFilePicker({
      types: [{ description: 'Listings', accept: { 'text/plain': ['.bas', '.BAS', '.txt', '.TXT'] } }],
    }).then(([handle]) => handle.getFile().then((file) => openFile(file, handle)))
      .catch((e) => {
        if (!e || e.name !== 'AbortError') showMessage(String(e && e.message ? e.message : e));
      });
  }

  // Reload-LIST and F7: a chosen file is read again, so that an edit on disk shows; a
  // pasted, linked or demo listing loads again from the text it came with.
  function reloadListing() {
    startAudio();
    if (!chosen) {
      take(M._ks_reload_and_tell());
      afterOpen(true);
      return;
    }
    const { name, file, handle } = chosen;
    const read = handle ? handle.getFile().then((f) => f.arrayBuffer()) : file.arrayBuffer();
    read.then((buffer) => openBytes(name, new Uint8Array(buffer))).catch((e) => {
      const why = handle
        ? name + ' cannot be read again (' + (e && e.message ? e.message : e) + ').'
        : 'The browser does not let the page read ' + name + ' again: it reads a chosen ' +
          'file only as it was when it was chosen, and the file has changed since.';
      showMessage(why + ' Choose it again with Open-LIST, or drop it on the page.');
    });
  }

  // #listing= followed by the listing's text, percent-encoded (encodeURIComponent);
  // #listing64= takes the UTF-8 bytes in base64url instead.
  function listingFromAddress() {
    const hash = location.hash.replace(/^#/, '');
    for (const part of hash.split('&')) {
      const eq = part.indexOf('=');
      if (eq < 0) continue;
      const key = part.slice(0, eq), value = part.slice(eq + 1);
      try {
        if (key === 'listing') return decodeURIComponent(value);
        if (key === 'listing64') {
          const b64 = value.replace(/-/g, '+').replace(/_/g, '/');
          const raw = atob(b64 + '==='.slice((b64.length + 3) % 4));
          const bytes = Uint8Array.from(raw, (c) => c.charCodeAt(0));
          return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
        }
      } catch (e) {
        const needs =
          key === 'listing64'
            ? '#listing64= takes the UTF-8 bytes of the listing in base64url'
            : '#listing= takes the listing percent-encoded (encodeURIComponent)';
        showMessage('The listing in the page address cannot be read: ' + needs + '.');
        return null;
      }
    }
    return null;
  }

  function openFromAddress() {
    const listing = listingFromAddress();
    if (listing === null) return false;
    openText(listing, 'link.bas');
    return true;
  }

  function openDemo() {
    return fetch('demo.bas').then((r) => {
      if (!r.ok) throw new Error('demo.bas: ' + r.status);
      return r.arrayBuffer();
    }).then((buffer) => {
      chosen = null;
      openBytes('demo.bas', new Uint8Array(buffer));
    })
      .catch((e) => showMessage(String(e.message || e)));
  }

  // The example programs beside the page (examples/index.txt names them), each listed by
  // its description line; one opens as a chosen file would, and runs offline too.
  function buildGallery() {
    return fetch('examples/index.txt').then((r) => (r.ok ? r.text() : ''))
      .then((index) => {
        const names = index.split('\n').map((n) => n.trim()).filter((n) => /\.bas$/i.test(n));
        return Promise.all(names.map((name) => fetch('examples/' + name)
          .then((r) => (r.ok ? r.arrayBuffer() : null))
          .then((buffer) => buffer && { name, bytes: new Uint8Array(buffer) }, () => null)));
      })
      .then((found) => {
        const list = $('gallery-list');
        for (const example of found.filter(Boolean)) {
          const decoded = new TextDecoder('utf-8').decode(example.bytes);
          const about = withUnits(decoded, (p, n) => unitsAt(M._ks_listing_description(p, n),
            M._ks_text_length()));
          const button = document.createElement('button');
          button.type = 'button';
          button.dataset.example = example.name;
          const name = document.createElement('span');
          name.className = 'example-name';
          name.textContent = example.name.replace(/\.bas$/i, '');
          const line = document.createElement('span');
          line.className = 'example-about';
          line.textContent = about;
          button.append(name, line);
          button.addEventListener('click', () => {
            startAudio();
            chosen = null;
            openBytes(example.name, example.bytes);
            focusLcd();
          });
          const item = document.createElement('li');
          item.append(button);
          list.append(item);
        }
        $('gallery').hidden = list.children.length === 0;
      })
      .catch(() => {});
  }

  // The listing that is open, or the text given (the editor's).
  function shareLink(given) {
    const listing = typeof given === 'string' ? given : text(4);
    if (!listing) {
      showMessage('Open a listing first: the link carries the listing that is open.');
      return;
    }
    const address = location.href.replace(/#.*$/, '') + '#listing=' +
      encodeURIComponent(listing);
    history.replaceState(null, '', address);
    const said = 'The page address now holds the listing';
    const copied = navigator.clipboard ? navigator.clipboard.writeText(address) : Promise.reject();
    copied.then(() => showNotice('Link ready.', said + ', and the link was copied to the clipboard.'),
      () => showNotice('Link ready.', said + ': copy it from the address bar.'));
  }

  // ---- downloads -------------------------------------------------------------------------
  function download(name, bytes, type = 'image/bmp') {
    debug.downloads.push({ name, size: bytes.length });
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // ---- settings --------------------------------------------------------------------------
  function hex(rgb) {
    return '#' + (rgb >>> 0).toString(16).padStart(6, '0');
  }

  function loadSettings() {
    try {
      settings = JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}') || {};
    } catch (e) {
      settings = {};
    }
    const within = (v, [lo, hi]) => Number.isInteger(v) && v >= lo && v <= hi;
    const or = (v, limits, now) => (within(v, limits) ? v : now);
    const colours = [0, 1, 2].map((i) => (Array.isArray(settings.colours)
      ? or(settings.colours[i], LIMITS.colour, M._ks_colour(i)) : M._ks_colour(i)));
    // One record, taken over as the desktop takes its settings file; a first start types
    // ASCII, as the desktop program does without a settings file.
    M._ks_apply_settings(or(settings.zoom, LIMITS.zoom, M._ks_zoom()),
      or(settings.interval, LIMITS.interval, M._ks_configured_interval()),
      or(settings.page, LIMITS.page, M._ks_page()), or(settings.angle, LIMITS.angle, M._ks_angle()),
      or(settings.startMode, LIMITS.startMode, 0), settings.ascii === false ? 0 : 1,
      colours[0], colours[1], colours[2]);
  }

  function saveSettings() {
    settings = {
      zoom: M._ks_zoom(), interval: M._ks_configured_interval(), page: M._ks_page(),
      angle: M._ks_angle(), ascii: M._ks_ascii_mode() !== 0,
      startMode: Number($('start-mode').value),
      colours: [0, 1, 2].map((i) => M._ks_colour(i)),
      keyboard: !$('keyboard').hidden,
    };
    try {
      localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
    } catch (e) { /* storage refused: the settings last for this visit */ }
  }

  function showSettings() {
    $('page').value = String(M._ks_page());
    $('angle').value = String(M._ks_angle());
    $('zoom').value = String(M._ks_zoom());
    $('interval').value = String(M._ks_configured_interval());
    $('start-mode').value = String(settings.startMode === 1 ? 1 : 0);
    $('ascii-mode').checked = M._ks_ascii_mode() !== 0;
    $('overdrive').checked = M._ks_overdrive() !== 0;
    for (let i = 0; i < 3; ++i) $('colour-' + i).value = hex(M._ks_colour(i));
  }

  // ---- controls --------------------------------------------------------------------------
  function command(call) {
    return () => {
      startAudio();
      take(call());
      refresh();
      focusLcd();
    };
  }

  function wireControls() {
    for (let i = LIMITS.page[0]; i <= LIMITS.page[1]; ++i) $('page').add(new Option('P' + i, String(i)));
    for (let i = LIMITS.zoom[0]; i <= LIMITS.zoom[1]; ++i) $('zoom').add(new Option('x' + i, String(i)));

    $('open-file').addEventListener('change', (e) => {
      openFile(e.target.files[0]);
      e.target.value = '';
    });
    // Where the browser lends the page a file handle, Open-LIST asks for one, so that
    // Reload-LIST can read the file again after an edit.
    $('open-list').addEventListener('click', (e) => {
      if (typeof window.showOpenFilePicker !== 'function' || e.target === $('open-file')) return;
      e.preventDefault();
      chooseFile();
    });
    $('open-list').addEventListener('keydown', (e) => {
      if (e.key !== 'Enter' && e.key !== ' ') return;
      e.preventDefault();
      if (typeof window.showOpenFilePicker === 'function') chooseFile();
      else $('open-file').click();
    });
    $('paste-toggle').addEventListener('click', () => {
      $('paste-area').hidden = !$('paste-area').hidden;
      if (!$('paste-area').hidden) $('paste-text').focus();
    });
    $('paste-open').addEventListener('click', () => {
      openText($('paste-text').value, 'pasted.bas');
      focusLcd();
    });
    $('reload').addEventListener('click', reloadListing);
    $('run').addEventListener('click', command(() => M._ks_run()));
    $('command-line').addEventListener('click', command(() => M._ks_command_line()));
    $('stop').addEventListener('click', command(() => M._ks_stop()));
    $('trace').addEventListener('click', () => {
      setTrace(!traceOpen);
      refresh();
      focusLcd();
    });
    $('trace-panel').addEventListener('click', (e) => {
      if (e.target.closest('#trace-extended, #trace-debug, #trace-last, #trace-next')) return;
      take(M._ks_request_step());
      refresh();
    });
    $('trace-extended').addEventListener('click', () => {
      $('trace2-panel').hidden = !$('trace2-panel').hidden;
      showTrace();
    });
    $('error-info').addEventListener('click', () => {
      showError();
      $('error-panel').scrollIntoView({ block: 'nearest' });
    });
    $('capture').addEventListener('click', () => {
      const p = M._ks_capture_image();
      download('ks700-lcd.bmp', M.HEAPU8.slice(p, p + M._ks_capture_image_length()));
    });
    $('share').addEventListener('click', shareLink);
    $('ascii-mode').addEventListener('change', (e) => {
      M._ks_set_ascii_mode(e.target.checked ? 1 : 0);
      saveSettings();
      focusLcd();
    });
    $('overdrive').addEventListener('change', command(() => M._ks_toggle_overdrive()));
    $('message-close').addEventListener('click', closeBox);
    const hold = $('fast-hold');
    hold.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      hold.setPointerCapture(e.pointerId);
      setFastHeld(true);
    });
    for (const ends of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      hold.addEventListener(ends, () => setFastHeld(false));
    }
    hold.addEventListener('keydown', (e) => {
      if (e.key !== ' ' && e.key !== 'Enter') return;
      e.preventDefault();
      setFastHeld(true);
    });
    hold.addEventListener('keyup', (e) => {
      if (e.key === ' ' || e.key === 'Enter') setFastHeld(false);
    });
    hold.addEventListener('blur', () => setFastHeld(false));
    $('fast-latch').addEventListener('change', fastChanged);
    $('keyboard-toggle').addEventListener('click', () => {
      showKeyboard($('keyboard').hidden);
      saveSettings();
    });
    window.addEventListener('resize', fitLcd);
    if (window.ResizeObserver) new ResizeObserver(fitLcd).observe($('lcd-frame'));
    $('message').addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      closeBox();
    });

    $('page').addEventListener('change', (e) => {
      M._ks_set_page(Number(e.target.value));
      saveSettings();
      showStatus();
    });
    $('angle').addEventListener('change', (e) => {
      M._ks_set_angle(Number(e.target.value));
      saveSettings();
      lcdDirty = true;
      refresh();
    });
    $('zoom').addEventListener('change', (e) => {
      M._ks_set_zoom(Number(e.target.value));
      applyZoom();
      saveSettings();
      refresh();
    });
    $('interval').addEventListener('change', (e) => {
      const ms = Math.round(Number(e.target.value));
      if (!(ms >= LIMITS.interval[0] && ms <= LIMITS.interval[1])) {
        e.target.value = String(M._ks_configured_interval());
        return;
      }
      // While Overdrive is on the session keeps its 5 ms and applies this when it ends.
      M._ks_set_interval(ms);
      saveSettings();
      startTimer();
    });
    $('start-mode').addEventListener('change', (e) => {
      M._ks_set_start_mode(Number(e.target.value));
      settings.startMode = Number(e.target.value);
      saveSettings();
    });
    for (let i = 0; i < 3; ++i) {
      // The LCD shows them at once; nothing is loaded again, a running program goes on.
      $('colour-' + i).addEventListener('input', (e) => {
        const colours = [0, 1, 2].map((j) => M._ks_colour(j));
        colours[i] = parseInt(e.target.value.slice(1), 16);
        take(M._ks_set_colours(colours[0], colours[1], colours[2]));
        refresh();
      });
      $('colour-' + i).addEventListener('change', saveSettings);
    }

    canvas.addEventListener('click', (e) => {
      startAudio();
      const [x, y] = lcdPoint(e);
      take(M._ks_click(x, y, 0));
      refresh();
      focusLcd();
    });
    canvas.addEventListener('dblclick', (e) => {
      const [x, y] = lcdPoint(e);
      take(M._ks_click(x, y, 1));
      refresh();
    });

    canvas.addEventListener('keydown', onKeyDown);
    canvas.addEventListener('keyup', onKeyUp);
    canvas.addEventListener('blur', releaseAll);
    document.addEventListener('paste', onPaste);
    document.addEventListener('pointerdown', startAudio);
    document.addEventListener('keydown', startAudio);
    window.addEventListener('hashchange', openFromAddress);

    document.addEventListener('dragover', (e) => {
      e.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      document.body.classList.remove('dropping');
      if (e.dataTransfer.files.length === 0) return;
      const file = e.dataTransfer.files[0];
      // The handle must be asked for while the drop event lasts.
      const item = e.dataTransfer.items && e.dataTransfer.items[0];
      const handle = item && item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
      if (!handle) {
        openFile(file);
        return;
      }
      handle.then((h) => openFile(file, h && h.kind === 'file' ? h : null), () => openFile(file));
    });
  }

  // ---- start -------------------------------------------------------------------------------
  function start(module) {
    M = module;
    M._ks_init();
    const constants = JSON.parse(text(95));
    TITLE = text(59);
    CH = constants.changes;
    RUN_STATES = constants.runStates;
    LIMITS = constants.limits;
    $('interval').min = String(LIMITS.interval[0]);
    $('interval').max = String(LIMITS.interval[1]);
    debug.waitsForKey = () => M._ks_waits_for_key() !== 0;
    debug.runState = () => M._ks_run_state();
    debug.interval = () => M._ks_interval();
    debug.ticksRun = () => M._ks_ticks_run();
    frame.width = M._ks_lcd_width();
    frame.height = M._ks_lcd_height();
    image = frameContext.createImageData(frame.width, frame.height);
    loadSettings();
    wireControls();
    buildTracePanel();
    gifRecorder = window.ksGifRecorder(M, download, $('gif'), debug);
    buildKeyboard();
    buildGallery();
    debugTools = window.ksDebugTools(M, { text, take, withUnits, withBytes, download, debug,
      refresh });
    showSettings();
    applyZoom();
    const opened = openFromAddress() ? Promise.resolve() : openDemo();
    opened.then(() => {
      M._ks_start();
      lcdDirty = true;
      showStatus();
      refresh();
      startTimer();
      focusLcd();
      debug.ready = true;
      // The listing editor (editor.js), where the page has it, starts from here.
      window.ksPage = {
        module: M, withUnits, unitsAt, openText, shareLink, focusLcd,
        run: command(() => M._ks_run()),
        listingText: () => text(4),
        errorText: () => unitsAt(M._ks_editor_error(), M._ks_text_length()),
        listingName: () => text(2),
      };
      window.dispatchEvent(new CustomEvent('ks700-ready'));
    });
  }

  // ---- a start that failed -----------------------------------------------------------------
  const SERVE = 'Serve the folder over HTTP instead, for instance with ' +
    '"python3 -m http.server -d build/web 8000", and open http://127.0.0.1:8000/.';

  // What went wrong in plain words, and what to do; the toolchain's own text stays
  // below as a detail. Nothing that needs the simulator can be used.
  function failedStart(reason) {
    const detail = String(reason && reason.message ? reason.message : reason || '');
    let said;
    if (location.protocol === 'file:') {
      said = 'The page was opened as a file, and a browser does not let such a page load ' +
        'the simulator (ks700.wasm). ' + SERVE;
    } else if (typeof window.createKs700 !== 'function') {
      said = 'The simulator\'s script ks700.js did not load: it is missing beside ' +
        'index.html, or the server did not send it. Build the page with "make web" and ' +
        'serve the whole build/web folder.';
    } else if (/CompileError|LinkError|magic|expected/i.test(detail)) {
      said = 'The simulator (ks700.wasm) is damaged or does not belong to this page: the ' +
        'browser cannot run it. Build the page again with "make web" and serve the new ' +
        'build/web folder.';
    } else {
      said = 'The simulator (ks700.wasm) could not be fetched: it is missing beside ' +
        'index.html, or the server did not send it. Build the page with "make web" and ' +
        'serve the whole build/web folder, for instance with ' +
        '"python3 -m http.server -d build/web 8000".';
    }
    $('status').hidden = true;
    $('start-failure-text').textContent = 'The simulator could not start. ' + said;
    $('start-failure-detail').textContent = detail;
    $('start-failure-detail').parentElement.hidden = !detail;
    $('start-failure').hidden = false;
    document.body.classList.add('failed');
    for (const control of document.querySelectorAll('nav button, nav input, nav select, ' +
      '#paste-area textarea, #paste-area button, #trace-panel button')) {
      control.disabled = true;
    }
    $('open-list').removeAttribute('tabindex');
    $('open-list').setAttribute('aria-disabled', 'true');
    canvas.removeAttribute('tabindex');
    canvas.setAttribute('aria-label', 'The LCD (the simulator could not start)');
    debug.failed = true;
  }

  // Once opened over HTTP the page keeps itself, the core and the programs for use
  // without a network, and installs as an app.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  if (typeof window.createKs700 !== 'function') {
    failedStart('');
    return;
  }
  // The toolchain gives its reason to onAbort and rejects with its own wording.
  let abortReason = '';
  window.createKs700({ ksHost: host, onAbort: (what) => { abortReason = String(what); } })
    .then(start, (e) => failedStart(abortReason || e));
})();
