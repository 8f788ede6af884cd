// The deck editor: fixed columns under a ruler, fields coloured by card,
// hover for each field, the check's diagnostics under their lines.

import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { EditorState } from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter, highlightSpecialChars,
  keymap, lineNumbers,
} from '@codemirror/view';
import { analysisField } from './analysis.js';
import { checkAsYouType } from './checking.js';
import { diagnosticLines } from './diagnostics.js';
import { fieldHover } from './field_hover.js';
import { fieldMarks } from './field_marks.js';
import { overtypeExtensions } from './overtype.js';
import { ruler } from './ruler.js';

const look = EditorView.theme({
  '&': { height: '100%' },
  '.cm-scroller': { fontFamily: 'var(--mono)', lineHeight: '1.35' },
  '.cm-content': { whiteSpace: 'pre' },
});

// A paste that would make the deck larger than the server takes is refused
// here, before the editor holds it.
function pasteGuard(limit, onRefused) {
  return EditorView.domEventHandlers({
    paste(event, view) {
      const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      const { from, to } = view.state.selection.main;
      const size = view.state.doc.length - (to - from) + text.length;
      if (size > limit) {
        event.preventDefault();
        onRefused(`The paste of ${text.length.toLocaleString('en')} characters would make ` +
          `the deck ${size.toLocaleString('en')} characters long; the workbench takes decks ` +
          `of up to ${limit.toLocaleString('en')}. The paste was refused.`);
        return true;
      }
      return false;
    },
  });
}

export function createEditor(parent, options) {
  const cursorWatch = EditorView.updateListener.of((update) => {
    if (update.docChanged && options.onChange) options.onChange(update);
    if (update.selectionSet || update.docChanged ||
        update.startState.field(analysisField) !== update.state.field(analysisField)) {
      options.onCursor(update.view);
    }
  });
  const state = EditorState.create({
    doc: options.doc || '',
    extensions: [
      // Lines end at LF only: a CR before it stays in the deck, so that a
      // deck saved is the bytes it was opened with.
      EditorState.lineSeparator.of('\n'),
      lineNumbers(), highlightActiveLineGutter(), history(), drawSelection(),
      // Control characters, a tab among them, each shown as one marked
      // column, the one the card reader counts it as; CR is a line end's.
      highlightSpecialChars({
        specialChars: /[\u0000-\u0009\u000b\u000c\u000e-\u001f\u007f-\u009f\ufeff]/g,
      }),
      highlightActiveLine(), keymap.of([...defaultKeymap, ...historyKeymap]),
      analysisField, fieldMarks, diagnosticLines, fieldHover, ruler, look,
      pasteGuard(options.limit, options.onPasteRefused),
      checkAsYouType(options.ask, options.onAnswer), cursorWatch,
      overtypeExtensions(options.onOvertype || (() => {})),
    ],
  });
  return new EditorView({ state, parent });
}

export function replaceDeck(view, text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// The card and field under the cursor: the explanation's entry of its line.
export function cardUnderCursor(view) {
  const pos = view.state.selection.main.head;
  const line = view.state.doc.lineAt(pos);
  const entry = view.state.field(analysisField).lines.get(line.number) || null;
  return { line, entry, column: pos - line.from + 1 };
}

export function putText(view, lineNumber, first, width, text) {
  const line = view.state.doc.line(lineNumber);
  let insert = text;
  let from = line.from + first - 1;
  if (from > line.to) {
    insert = ' '.repeat(from - line.to) + text;
    from = line.to;
  }
  const to = Math.min(line.from + first - 1 + width, line.to);
  view.dispatch({ changes: { from, to: Math.max(from, to), insert } });
}
