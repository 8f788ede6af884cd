// The deck as the last check read it: for each line its card and fields
// (from the explanation), and the diagnostics.  The editor's colours, hover
// and form read it; a new one replaces it when the server answers.

import { StateEffect, StateField } from '@codemirror/state';

export const setAnalysis = StateEffect.define();

// The server sends the field map in columns, each field's name, unit and
// meaning once in `names`; the page takes each line's fields as objects,
// made here once per answer.
function fieldOf(answer, k) {
  const [name, unit, meaning, kind, decimals, quantity] = answer.names[answer.fields.name[k]];
  return {
    name, unit, meaning, kind, decimals, quantity,
    integer: kind === 'integer',
    first: answer.fields.first[k],
    width: answer.fields.width[k],
    text: answer.fields.text[k],
    value: answer.fields.value[k],
  };
}

export function linesOf(answer) {
  return (answer.lines || []).map(([line, card, what, free, from, count]) => {
    const fields = [];
    for (let k = from; k < from + count; k++) fields.push(fieldOf(answer, k));
    return { line, card, what, free, fields };
  });
}

function byLine(lines) {
  const table = new Map();
  for (const entry of lines) table.set(entry.line, entry);
  return table;
}

export const analysisField = StateField.define({
  create: () => ({ lines: new Map(), diagnostics: [] }),
  update(value, tr) {
    for (const effect of tr.effects) {
      if (effect.is(setAnalysis)) {
        return { lines: byLine(linesOf(effect.value)), diagnostics: effect.value.diagnostics || [] };
      }
    }
    return value;
  },
});

// A free list has no columns: its values stand anywhere on the line.  The
// engine says which lines are one.
export function isFreeList(entry) {
  return entry.free === true;
}

// The last column a card reads, or 0 for a free list.
export function lastColumn(entry) {
  if (isFreeList(entry)) return 0;
  let last = 0;
  for (const field of entry.fields) last = Math.max(last, field.first + field.width - 1);
  return last;
}

export function fieldAt(entry, column) {
  if (!entry) return null;
  return entry.fields.find((f) => column >= f.first && column < f.first + f.width) || null;
}
