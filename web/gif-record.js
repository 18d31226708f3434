// The page's "Record GIF" toggle: the first click starts recording the LCD, the second
// downloads the recording as ks700-NNN.gif. The core times the frames as the runner and
// the desktop window do; this only encodes them, with gifenc, at the zoom in force when
// the recording started.
'use strict';

window.ksGifRecorder = function (M, download, button, debug) {
  const LONGEST = 65535;  // the frame's 16-bit delay field, in hundredths
  let library = null;
  let encoder = null;
  let scale = 1;
  let global = null;  // the file's colour table: the first frame's colours
  let number = 0;
  debug.gifRecording = false;

  // Loaded at the first recording, so that the page starts without it.
  function load() {
    library = library || import('./gifenc.esm.js');
    return library;
  }

  function show() {
    button.setAttribute('aria-pressed', encoder ? 'true' : 'false');
    button.title = encoder ? 'Stop recording and download the GIF'
      : 'Record the LCD as an animated GIF; click again to download it';
  }

  function start() {
    button.disabled = true;
    load().then((gifenc) => {
      encoder = gifenc.GIFEncoder();
      scale = M._ks_zoom();
      global = null;
      M._ks_gif_start();
      debug.gifStartTicks = debug.ticks;
      debug.gifRecording = true;
    }, (e) => {
      debug.messages.push('gifenc: ' + e);
    }).finally(() => {
      button.disabled = false;
      show();
    });
  }

  function stop() {
    M._ks_gif_stop();
    debug.gifStopTicks = debug.ticks;
    pull();
    encoder.finish();
    const name = 'ks700-' + String(number++).padStart(3, '0') + '.gif';
    download(name, encoder.bytes(), 'image/gif');
    encoder = null;
    debug.gifRecording = false;
    show();
  }

  // The frames the core has timed so far go into the file.
  function pull() {
    if (!encoder) return;
    while (M._ks_gif_waiting() > 0) {
      write(M._ks_gif_pixels(), M._ks_gif_delay());
      M._ks_gif_next();
    }
  }

  // One frame: the picture's colours in the order met, as the file's table when they
  // are all in it, else as the frame's own; each LCD pixel scale x scale.
  function write(p, delay) {
    const width = M._ks_lcd_width(), height = M._ks_lcd_height(), stride = M._ks_lcd_stride();
    const pixels = M.HEAPU8.subarray(p, p + height * stride);
    const colours = [];
    const seen = new Map();
    const codes = new Uint32Array(width * height);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const at = y * stride + x * 3;
        const c = (pixels[at + 2] << 16) | (pixels[at + 1] << 8) | pixels[at];
        codes[y * width + x] = c;
        if (!seen.has(c) && colours.length < 256) {
          seen.set(c, colours.length);
          colours.push(c);
        }
      }
    }
    const first = global === null;
    if (first) global = colours;
    const own = !first && colours.some((c) => !global.includes(c));
    const table = own ? colours : global;
    const lookup = own ? seen : new Map(global.map((c, i) => [c, i]));
    const w = width * scale, h = height * scale;
    const index = new Uint8Array(w * h);
    for (let y = 0; y < height; ++y) {
      const row = index.subarray(y * scale * w, (y * scale + 1) * w);
      for (let x = 0; x < width; ++x) row.fill(lookup.get(codes[y * width + x]) || 0, x * scale, (x + 1) * scale);
      for (let r = 1; r < scale; ++r) index.copyWithin((y * scale + r) * w, y * scale * w, (y * scale + 1) * w);
    }
    const palette = table.map((c) => [(c >> 16) & 255, (c >> 8) & 255, c & 255]);
    // Past the longest delay the picture is written again for the rest.
    for (let rest = delay, once = true; rest > 0 || once; once = false) {
      const part = Math.min(Math.max(rest, 1), LONGEST);
      const options = { delay: part * 10, repeat: -1 };  // plays once, as the runner's
      if (own || (first && once)) options.palette = palette;
      encoder.writeFrame(index, w, h, options);
      rest -= part;
    }
  }

  button.addEventListener('click', () => {
    if (encoder) stop();
    else if (!button.disabled) start();
  });
  show();
  return { pull };
};
