// The page's listing editor: CodeMirror 6 with the core's own line highlighting and the
// core's check as lint marks, both through the binding; Run loads what the editor holds
// and runs it; the text is kept in local storage; Share link carries the editor's text.
// It reaches the page only through window.ksPage, which page.js sets once it started.
import { EditorView, basicSetup } from 'codemirror';
import { EditorState } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { linter, lintGutter, forceLinting } from '@codemirror/lint';
import { tags } from '@lezer/highlight';

const STORE_KEY = 'ks700.editor';
const STORE_DELAY = 300; // ms after the last edit
// The session's highlight kinds, in its order, as CodeMirror's token names.
const KIND_TOKENS = ['meta', 'labelName', 'keyword', 'string', 'number', 'comment'];

// The editor's text shows its focus as the page's controls do.
const theme = EditorView.theme({
  '&': { backgroundColor: '#fff', color: '#111' }, // the colours' contrast is set against white
  '.cm-content:focus-visible': { outline: '2px solid #2a62c9', outlineOffset: '-2px' },
});

const style = HighlightStyle.define([
  { tag: tags.meta, color: '#800080', fontWeight: 'bold', backgroundColor: '#f0e6f8' },
  { tag: tags.labelName, color: '#666666' },
  { tag: tags.keyword, color: '#0033b3', fontWeight: 'bold' },
  { tag: tags.string, color: '#067d17' },
  { tag: tags.number, color: '#1750eb' },
  { tag: tags.comment, color: '#666666', fontStyle: 'italic' },
]);

// The panel, under the LCD: a heading, Run and Share link, the editor, a status line.
function makePanel() {
  const panel = document.createElement('section');
  panel.id = 'editor-panel';
  panel.innerHTML =
    '<h2>Editor</h2>' +
    '<div class="editor-buttons"><button class="editor-run" title="Run what the editor holds ' +
    '(Ctrl+Enter)">Run</button> <button class="editor-share" title="Put the editor\'s text ' +
    'into the page address, to share it as a link">Share link</button></div>' +
    '<div class="editor-host"></div><p class="editor-status" aria-live="polite"></p>';
  const host = panel.querySelector('.editor-host');
  // Phones' text autosizing would enlarge the text and not its line spacing.
  // As tall as its text: the page scrolls, nothing is clipped inside it.
  host.style.cssText = 'border:1px solid #aaa;text-align:left;' +
    'text-size-adjust:100%;-webkit-text-size-adjust:100%';
  // Under the LCD in the device's own column: the panels keep their place beside it.
  (document.getElementById('device') || document.body).appendChild(panel);
  return panel;
}

function start(page) {
  const M = page.module;
  const answer = (p) => page.unitsAt(p, M._ks_editor_text_length());

  // A line's pieces from the core, kept for the lines seen lately.
  const seen = new Map();
  function pieces(line) {
    let found = seen.get(line);
    if (found) return found;
    const numbers = page.withUnits(line, (p, n) => answer(M._ks_editor_highlight(p, n)))
      .trim().split(' ').filter((x) => x !== '').map(Number);
    found = [];
    for (let i = 0; i + 2 < numbers.length; i += 3) {
      found.push({ start: numbers[i], end: numbers[i] + numbers[i + 1], kind: numbers[i + 2] });
    }
    if (seen.size > 2000) seen.clear();
    seen.set(line, found);
    return found;
  }

  const language = StreamLanguage.define({
    name: 'ks700-basic',
    startState: () => ({}),
    token(stream) {
      const at = stream.pos;
      for (const piece of pieces(stream.string)) {
        if (piece.end <= at) continue;
        if (piece.start <= at) {
          stream.pos = piece.end;
          return KIND_TOKENS[piece.kind] || null;
        }
        stream.pos = piece.start; // plain text up to the next piece
        return null;
      }
      stream.skipToEnd();
      return null;
    },
  });

  // The check's findings as lint marks: a text that does not load is an error at the
  // line the loader stopped at, the rest are warnings on their words.
  function findings(view) {
    const doc = view.state.doc.toString();
    const records = page.withUnits(doc, (p, n) => answer(M._ks_editor_check(p, n)));
    const marks = [];
    for (const record of records.split('\n')) {
      if (!record) continue;
      const [start, length, pageNumber, label, problem, advice] = record.split('\t');
      const from = Math.min(Number(start), doc.length);
      const to = Math.min(doc.length, from + Math.max(1, Number(length)));
      const where = Number(pageNumber) >= 0 ? 'P' + pageNumber + '-' + label + ': ' : '';
      marks.push({
        from,
        to,
        severity: Number(pageNumber) >= 0 ? 'warning' : 'error',
        message: where + problem + (advice ? ' — ' + advice : ''),
        source: 'check',
      });
    }
    debug.findings = marks;
    return marks;
  }

  const debug = window.ksDebug || {};
  debug.editorFindings = () => debug.findings || [];

  const panel = document.getElementById('editor-panel') || makePanel();
  const status = panel.querySelector('.editor-status');
  let storeTimer = null;
  const keep = (text) => {
    clearTimeout(storeTimer);
    storeTimer = setTimeout(() => {
      try {
        localStorage.setItem(STORE_KEY, text);
      } catch (e) {
        status.textContent = 'The browser keeps no copy of the text: ' + (e && e.message ? e.message : e);
      }
    }, STORE_DELAY);
  };

  // Whether the machine holds the editor's text, as last run: then a run's error can be
  // shown at its line here.
  let ranHere = false;
  function run() {
    opening = true;
    const ok = page.openText(view.state.doc.toString(), 'editor.bas');
    opening = false;
    ranHere = ok;
    if (ok) {
      status.textContent = 'Running what the editor holds.';
      page.run();
    }
  }

  // A run that ended in an error: its English in the status line, and the cursor on the
  // line to fix, so that the fix and Run again are one step away.
  window.addEventListener('ks700-error', () => {
    const said = page.errorText();
    if (!said) return;
    const [line, column, summary] = said.split('\t');
    status.textContent = 'The run ended in an error: ' + summary;
    if (!ranHere || Number(line) < 1 || Number(line) > view.state.doc.lines) return;
    const at = view.state.doc.line(Number(line));
    const pos = Math.min(at.to, at.from + Math.max(0, Number(column) - 1));
    view.dispatch({ selection: { anchor: pos }, scrollIntoView: true });
    status.textContent += ' (line ' + line + ' here)';
  });

  const view = new EditorView({
    parent: panel.querySelector('.editor-host'),
    state: EditorState.create({
      doc: '',
      extensions: [
        basicSetup,
        language,
        syntaxHighlighting(style),
        theme,
        EditorView.contentAttributes.of({ 'aria-label': 'Listing editor' }),
        linter(findings, { delay: 300 }),
        lintGutter(),
        // Tab stays the page's (leaving the editor), as on every other control.
        keymap.of([{ key: 'Mod-Enter', run: () => (run(), true) }]),
        EditorView.updateListener.of((u) => {
          if (u.docChanged) keep(u.state.doc.toString());
        }),
      ],
    }),
  });

  // The editor measures its lines only once it is in the window: until then its
  // gutter would stand by guessed line heights, so it shows from its first measure in
  // view on (a phone's page puts it below the fold).
  const host = panel.querySelector('.editor-host');
  host.style.visibility = 'hidden';
  const reveal = new IntersectionObserver((seen) => {
    if (!seen.some((e) => e.isIntersecting)) return;
    reveal.disconnect();
    view.requestMeasure({ read() {}, write() { host.style.visibility = 'visible'; } });
  });
  reveal.observe(host);

  function show(text) {
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
    forceLinting(view);
  }

  // A listing opened on the page (a file, a drop, a paste, Reload-LIST) becomes the
  // editor's text; the editor's own Run is no such opening.
  let opening = false;
  window.addEventListener('ks700-listing', () => {
    if (opening) return;
    ranHere = false;
    show(page.listingText());
  });

  panel.querySelector('.editor-run').addEventListener('click', run);
  panel.querySelector('.editor-share').addEventListener('click', () =>
    page.shareLink(view.state.doc.toString()));

  // A link's listing wins; else the text the editor held last time; else the listing open.
  let stored = null;
  try {
    stored = localStorage.getItem(STORE_KEY);
  } catch (e) {
    stored = null;
  }
  const linked = /(^#|&)listing(64)?=/.test(location.hash);
  show(!linked && stored !== null ? stored : page.listingText());
  status.textContent = 'Mod+Enter or Run runs what the editor holds; the text stays in this browser.';
  debug.editor = {
    text: () => view.state.doc.toString(),
    view,
  };
  debug.editorReady = true;
}

if (window.ksPage) start(window.ksPage);
else window.addEventListener('ks700-ready', () => start(window.ksPage), { once: true });
