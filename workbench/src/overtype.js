// Overtype, as on a card punch: a character typed replaces the one in its
// column instead of pushing the rest of the card one column to the right.
// The Insert key turns it on and off.

import { Compartment } from '@codemirror/state';
import { EditorView, keymap } from '@codemirror/view';

export const overtypeMode = new Compartment();

function overtypeInput() {
  return EditorView.inputHandler.of((view, from, to, text) => {
    if (from !== to || text.includes('\n')) return false;
    const line = view.state.doc.lineAt(from);
    const end = Math.min(from + text.length, line.to);
    view.dispatch({
      changes: { from, to: end, insert: text },
      selection: { anchor: from + text.length },
      userEvent: 'input.type',
    });
    return true;
  });
}

export function isOvertype(state) {
  return overtypeMode.get(state) !== undefined && overtypeMode.get(state).length !== 0;
}

export function setOvertype(view, on) {
  view.dispatch({ effects: overtypeMode.reconfigure(on ? overtypeInput() : []) });
}

export function overtypeExtensions(onToggle) {
  return [
    overtypeMode.of([]),
    keymap.of([{
      key: 'Insert',
      run: (view) => {
        setOvertype(view, !isOvertype(view.state));
        onToggle(isOvertype(view.state));
        return true;
      },
    }]),
  ];
}

