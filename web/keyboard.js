// The device's keys drawn by the page, for touch screens and for anyone without a
// keyboard at hand. It only draws the keys and reports presses and releases; the page
// hands them to the session exactly as it hands on the physical keyboard's.
'use strict';

window.KsKeyboard = (function () {
  const SHIFT = 1, CTRL = 2, ALT = 4;

  // A key: its label, and either the virtual key it presses (vk) or, for '=', the
  // character it types (which key types it depends on the key mode). `legend` is the
  // unit whose device-table texts are shown on it.
  const letter = (c) => ({ label: c, vk: c.charCodeAt(0), legend: c });
  const digit = (c) => ({ label: c, vk: c.charCodeAt(0) });
  const ROWS = [
    { name: 'letters', keys: [...'QWERTYUIOP'].map(letter) },
    { name: 'letters', keys: [...'ASDFGHJKL'].map(letter).concat(
      [{ label: '=', unit: '=', deviceVk: 190, legend: '=' }]) },
    { name: 'letters', keys: [...'ZXCVBNM'].map(letter).concat([
      { label: 'SPC', vk: 32, name: 'blank', legend: ' ' },
      { label: 'EX', vk: 114, name: 'EX, the exponent sign', legend: '\u008D' },
      { label: '\u03C0', vk: 115, name: 'pi' },
    ]) },
    { name: 'numbers', keys: [
      ...'789'.split('').map(digit), { label: '/', vk: 111, legend: '/' },
      ...'456'.split('').map(digit), { label: '*', vk: 106, legend: '*' },
      ...'123'.split('').map(digit), { label: '-', vk: 109, legend: '-' },
      digit('0'), { label: '.', vk: 110, legend: '.' },
      { label: '+', vk: 107, legend: '+' },
    ] },
    { name: 'editing', keys: [
      { label: 'SHIFT', modifier: SHIFT }, { label: 'CTRL', modifier: CTRL },
      { label: 'ALT', modifier: ALT },
      { label: '\u2190', vk: 37, name: 'cursor left' }, { label: '\u2192', vk: 39, name: 'cursor right' },
      { label: '\u2191', vk: 38, name: 'older line' }, { label: '\u2193', vk: 40, name: 'newer line' },
      { label: 'INS', vk: 45, name: 'insert a blank' }, { label: 'DEL', vk: 46, name: 'delete' },
      { label: 'BS', vk: 8, name: 'backspace' }, { label: 'CLR', vk: 36, name: 'clear the line' },
      { label: 'ANS', vk: 35, name: 'the last answer' },
    ] },
    { name: 'commands', keys: [
      { label: 'STOP', vk: 27, name: 'STOP' }, { label: 'CMD', vk: 120, name: 'the command line' },
      { label: 'ENTER', vk: 13, name: 'Enter', wide: true },
    ] },
  ];

  // hooks: press(key, modifiers) -> what to release later (or null); release(token,
  // modifiers); legend(unit, column) -> the key's text in device mode; latched(bits)
  // when the latched modifiers change.
  function build(container, hooks) {
    let latched = 0;
    const modifierButtons = [];

    function setLatched(bits) {
      latched = bits;
      for (const { button, bit } of modifierButtons) {
        button.setAttribute('aria-pressed', latched & bit ? 'true' : 'false');
      }
      hooks.latched(latched);
    }

    function keyButton(key) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'key';
      if (key.wide) button.classList.add('wide');
      const main = document.createElement('span');
      main.className = 'key-main';
      main.textContent = key.label;
      button.append(main);
      button.setAttribute('aria-label', key.name || key.label);
      if (key.legend !== undefined) {
        const shifted = hooks.legend(key.legend.charCodeAt(0), 0);
        if (shifted && shifted.trim()) {
          const small = document.createElement('span');
          small.className = 'key-shift';
          small.textContent = shifted;
          small.setAttribute('aria-hidden', 'true');
          button.prepend(small);
        }
        const alt = hooks.legend(key.legend.charCodeAt(0), 3);
        const parts = [];
        if (shifted && shifted.trim()) parts.push('SHIFT ' + shifted);
        if (alt && alt.trim() && alt !== key.label) parts.push('ALT ' + alt.trim());
        if (parts.length) button.title = parts.join(', ');
      }
      if (key.modifier) {
        button.classList.add('modifier');
        button.setAttribute('aria-pressed', 'false');
        modifierButtons.push({ button, bit: key.modifier });
        button.addEventListener('click', () => setLatched(latched ^ key.modifier));
        return button;
      }

      // A pointer holds the key down until it lets go; Enter or Space on the focused
      // button (a click without a pointer) is a press and a release at once.
      let token = null;
      const down = (e) => {
        if (e.button !== undefined && e.button !== 0) return;
        e.preventDefault();
        if (token !== null) return;
        if (button.setPointerCapture && e.pointerId !== undefined) button.setPointerCapture(e.pointerId);
        button.classList.add('down');
        token = hooks.press(key, latched);
      };
      const up = () => {
        if (token === null) return;
        button.classList.remove('down');
        hooks.release(token, latched);
        token = null;
        if (latched) setLatched(0);
      };
      button.addEventListener('pointerdown', down);
      button.addEventListener('pointerup', up);
      button.addEventListener('pointercancel', up);
      button.addEventListener('lostpointercapture', up);
      // Focus stays where it was (the LCD), as with a key of a real keyboard.
      button.addEventListener('mousedown', (e) => e.preventDefault());
      button.addEventListener('click', (e) => {
        if (e.detail !== 0) return;
        token = hooks.press(key, latched);
        up();
      });
      return button;
    }

    for (const row of ROWS) {
      const line = document.createElement('div');
      line.className = 'key-row key-' + row.name;
      for (const key of row.keys) line.append(keyButton(key));
      container.append(line);
    }
    return { latched: () => latched, clear: () => setLatched(0) };
  }

  return { build, SHIFT, CTRL, ALT };
})();
