// Hovering over a field names it: the card, the field's name, its columns,
// the value the card reader makes of it, its unit and its meaning.

import { hoverTooltip } from '@codemirror/view';
import { analysisField, fieldAt } from './analysis.js';

function row(label, text) {
  const line = document.createElement('div');
  const name = document.createElement('b');
  name.textContent = `${label} `;
  line.append(name, document.createTextNode(text));
  return line;
}

function columns(field) {
  const last = field.first + field.width - 1;
  return last > field.first ? `${field.first}-${last}` : `${field.first}`;
}

export function describeField(entry, field) {
  const dom = document.createElement('div');
  dom.className = 'cm-field-hover';
  dom.append(
    row(field.name, field.meaning || ''),
    row('card', `${entry.card}, ${entry.what}`),
    row('columns', columns(field)),
    row('value', field.value === null ? 'does not read'
      : `${field.value}${field.unit ? ` ${field.unit}` : ''}`),
  );
  return dom;
}

export const fieldHover = hoverTooltip((view, pos) => {
  const line = view.state.doc.lineAt(pos);
  const entry = view.state.field(analysisField).lines.get(line.number);
  const field = fieldAt(entry, pos - line.from + 1);
  if (!field) return null;
  const from = line.from + field.first - 1;
  return {
    pos: from,
    end: Math.min(from + field.width, line.to),
    above: true,
    create: () => ({ dom: describeField(entry, field) }),
  };
}, { hoverTime: 200 });
