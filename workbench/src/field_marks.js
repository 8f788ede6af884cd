// The fields of every visible line coloured by card, and at once, as the user
// types, the characters a card never reads: past its last column, or run on
// from one field into the next.

import { RangeSetBuilder } from '@codemirror/state';
import { Decoration, ViewPlugin } from '@codemirror/view';
import { analysisField, isFreeList, lastColumn } from './analysis.js';
import { fieldColour } from './card_colours.js';

const pastEnd = Decoration.mark({
  class: 'cm-past-end',
  attributes: { title: 'past the last column this card reads' },
});
const runOn = Decoration.mark({
  class: 'cm-run-on',
  attributes: { title: 'runs on from the field before: the two fields touch' },
});

function fieldMark(entry, field, index) {
  return Decoration.mark({
    class: `cm-field cm-card-${entry.card.replace(/[^A-Za-z0-9]/g, '_')}`,
    attributes: {
      style: `background-color: ${fieldColour(entry.card, index)}`,
      'data-card': entry.card,
      'data-field': field.name,
    },
  });
}

function blank(char) {
  return char === undefined || char === ' ';
}

function marksOfLine(builder, line, entry) {
  const text = line.text;
  const marks = [];
  entry.fields.forEach((field, index) => {
    const from = field.first - 1;
    const to = Math.min(from + field.width, text.length);
    if (from >= text.length) return;
    const previous = entry.fields[index - 1];
    if (!isFreeList(entry) && previous && previous.first + previous.width === field.first &&
        !blank(text[from - 1]) && !blank(text[from]) && field.text.trim() !== '' &&
        /[0-9.]/.test(text[from - 1]) && /[0-9.]/.test(text[from])) {
      marks.push([from, from + 1, runOn]);
    }
    marks.push([from, to, fieldMark(entry, field, index)]);
  });
  const last = lastColumn(entry);
  if (last > 0 && text.length > last && text.slice(last).trim() !== '') {
    marks.push([last, text.length, pastEnd]);
  }
  marks.sort((a, b) => a[0] - b[0] || b[1] - a[1]);
  for (const [from, to, mark] of marks) {
    if (from < to) builder.add(line.from + from, line.from + to, mark);
  }
}

function fieldDecorations(view) {
  const { lines } = view.state.field(analysisField);
  const builder = new RangeSetBuilder();
  for (const { from, to } of view.visibleRanges) {
    let pos = from;
    while (pos <= to) {
      const line = view.state.doc.lineAt(pos);
      const entry = lines.get(line.number);
      if (entry) marksOfLine(builder, line, entry);
      pos = line.to + 1;
    }
  }
  return builder.finish();
}

export const fieldMarks = ViewPlugin.fromClass(class {
  constructor(view) { this.decorations = fieldDecorations(view); }
  update(update) {
    if (update.docChanged || update.viewportChanged ||
        update.startState.field(analysisField) !== update.state.field(analysisField)) {
      this.decorations = fieldDecorations(update.view);
    }
  }
}, { decorations: (plugin) => plugin.decorations });
