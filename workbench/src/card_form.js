// The card under the cursor as a form: each field with its name, unit,
// meaning and codes; a value typed here is written into the field's columns,
// the way the card reader reads it back.

import { schemaFieldOf } from './schema_fields.js';

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  if (text !== undefined) made.textContent = text;
  return made;
}

function columnsText(field) {
  const last = field.first + field.width - 1;
  return last > field.first ? `${field.first}-${last}` : `${field.first}`;
}

function codesText(described) {
  if (!described || !described.codes || !described.codes.length) return '';
  return described.codes.map((code) => (code.meaning ? `${code.value}: ${code.meaning}`
    : String(code.value))).join(', ');
}

// A number the reader made of the field (null where it did not read).
function numeric(field) {
  return field.kind !== 'text' && field.value !== null && field.value !== undefined;
}

function fieldRow(entry, field, index, actions, schema) {
  const described = schemaFieldOf(schema, entry.card, field.name);
  const row = element('tr');
  row.dataset.field = field.name;
  const input = element('input');
  input.value = numeric(field) ? String(field.value) : field.text.trim();
  input.size = Math.max(field.width, 6);
  input.setAttribute('aria-label', `${field.name} of ${entry.card}`);
  input.addEventListener('input', () => { input.dataset.typing = 'yes'; });
  input.addEventListener('change', () => {
    delete input.dataset.typing;
    actions.write(entry, field, input.value);
  });
  const valueCell = element('td');
  valueCell.appendChild(input);
  const sweepCell = element('td');
  // What if… varies a quantity; counts and codes (NJOB, METHOD) are not swept.
  if (numeric(field) && field.quantity) {
    const sweep = element('button', 'small', 'what if…');
    sweep.title = `sweep ${field.name} over a range and draw the peaks against it`;
    sweep.addEventListener('click', () => actions.sweep(entry, field));
    sweepCell.appendChild(sweep);
  }
  row.append(element('td', 'name', field.name), element('td', 'columns', columnsText(field)),
    valueCell, element('td', 'unit', (described && described.unit) || field.unit),
    element('td', 'meaning', (described && described.meaning) || field.meaning),
    element('td', 'codes', codesText(described)), sweepCell);
  return row;
}

// The form is made again only when the card under the cursor changes, so
// that a value being typed into it is not lost to a check's answer.
export function showCardForm(container, entry, actions, schema) {
  const key = JSON.stringify(entry);
  if (container.dataset.shown === key) return;
  // A value being typed into the form (not yet entered) is not swept away by
  // a check's answer for the same line: the form is made again once the
  // typing leaves it.
  const typing = document.activeElement;
  if (entry && container.contains(typing) && typing.dataset.typing === 'yes' &&
      container.dataset.line === String(entry.line)) {
    container.pending = [entry, actions, schema];
    if (!container.waiting) {
      container.waiting = true;
      container.addEventListener('focusout', () => {
        container.waiting = false;
        setTimeout(() => showCardForm(container, ...container.pending), 0);
      }, { once: true });
    }
    return;
  }
  container.dataset.shown = key;
  container.dataset.line = entry ? String(entry.line) : '';
  container.replaceChildren();
  if (!entry) {
    container.appendChild(element('p', 'note',
      'Put the cursor on a card to see its fields here.'));
    return;
  }
  container.appendChild(element('h3', null, `line ${entry.line}: ${entry.card}, ${entry.what}`));
  const table = element('table', 'card-form');
  const head = table.createTHead().insertRow();
  for (const title of ['field', 'columns', 'value', 'unit', 'meaning', 'codes', '']) {
    head.appendChild(element('th', null, title));
  }
  const body = table.createTBody();
  entry.fields.forEach((field, index) => body.appendChild(
    fieldRow(entry, field, index, actions, schema)));
  container.appendChild(table);
}
