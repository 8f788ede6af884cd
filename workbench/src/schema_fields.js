// A field of a card as the deck's JSON Schema describes it: its meaning
// and its codes.  The schema's records name the card of each field in its
// description ("length of the main channel, in km (card N1, columns 1-10,
// 3 implied decimals)"), so a field is found by its name and its card.

function codesOf(property) {
  const options = property.oneOf || property.anyOf || [];
  const codes = options.filter((o) => o && 'const' in o)
    .map((o) => ({ value: o.const, meaning: o.description || o.title || '' }));
  if (codes.length) return codes;
  if (Array.isArray(property.enum)) return property.enum.map((value) => ({ value, meaning: '' }));
  // A code field takes any value the program reads; the schema offers the
  // known codes as its examples.
  if (property.type === 'integer' && Array.isArray(property.examples)) {
    return property.examples.map((value) => ({ value, meaning: '' }));
  }
  return [];
}

function described(property) {
  return property.type === 'array' && property.items ? property.items : property;
}

function onCard(property, card) {
  const text = `${property.description || ''} ${described(property).description || ''}`;
  return new RegExp(`\\(cards? ${card}\\b`).test(text);
}

function* objects(node, seen = new Set()) {
  if (!node || typeof node !== 'object' || seen.has(node)) return;
  seen.add(node);
  yield node;
  for (const value of Object.values(node)) yield* objects(value, seen);
}

// RATIO(3), DELL(2): the schema describes the list once.
function baseName(name) {
  return name.replace(/\(.*\)$/, '');
}

export function schemaFieldOf(schema, card, name) {
  if (!schema) return null;
  const key = baseName(name);
  for (const node of objects(schema)) {
    const property = node.properties && node.properties[key];
    if (property && typeof property === 'object' && onCard(property, card)) {
      const field = described(property);
      return { unit: '', meaning: field.description || '', codes: codesOf(field) };
    }
  }
  return null;
}
