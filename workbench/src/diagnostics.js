// The diagnostics of the check under their lines, in the words and columns
// the command line's --check gives them, and the columns they name marked.

import { StateField } from '@codemirror/state';
import { Decoration, EditorView, WidgetType } from '@codemirror/view';
import { setAnalysis } from './analysis.js';

// A diagnostic is styled by its severity's rank, least first, in the
// engine's list of the severities that comes with the answer.
class DiagnosticLine extends WidgetType {
  constructor(diagnostic, rank) { super(); this.diagnostic = diagnostic; this.rank = rank; }
  eq(other) { return other.diagnostic.text === this.diagnostic.text; }
  toDOM() {
    const dom = document.createElement('div');
    dom.className = `cm-diagnostic cm-diagnostic-${this.rank}`;
    dom.dataset.line = String(this.diagnostic.line);
    dom.dataset.column = String(this.diagnostic.column);
    dom.dataset.lastColumn = String(this.diagnostic.last_column);
    dom.textContent = this.diagnostic.text;
    return dom;
  }
  ignoreEvent() { return false; }
}

function decorationsOf(doc, diagnostics, severities) {
  const ranges = [];
  for (const diagnostic of diagnostics) {
    const rank = severities.indexOf(diagnostic.severity);
    if (diagnostic.line < 1 || diagnostic.line > doc.lines) continue;
    const line = doc.line(diagnostic.line);
    const from = Math.min(line.from + Math.max(diagnostic.column, 1) - 1, line.to);
    const to = Math.min(line.from + Math.max(diagnostic.last_column, diagnostic.column), line.to);
    if (from < to) {
      ranges.push(Decoration.mark({ class: `cm-flagged cm-flagged-${rank}` })
        .range(from, to));
    }
    // Drawn before the next line rather than after this one's end: a block
    // widget at the end of a line takes the line's end into a selection that
    // reaches it, and what is typed over such a selection eats the line break.
    const next = diagnostic.line < doc.lines ? doc.line(diagnostic.line + 1) : null;
    ranges.push(Decoration.widget({
      widget: new DiagnosticLine(diagnostic, rank), block: true, side: next ? -1 : 1,
    }).range(next ? next.from : line.to));
  }
  return Decoration.set(ranges, true);
}

export const diagnosticLines = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    for (const effect of tr.effects) {
      if (effect.is(setAnalysis)) {
        return decorationsOf(tr.state.doc, effect.value.diagnostics || [],
          effect.value.severities || []);
      }
    }
    return value.map(tr.changes);
  },
  provide: (field) => EditorView.decorations.from(field),
});
