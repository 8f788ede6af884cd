// A field of a card as the deck's JSON Schema describes it: unit, meaning
// and codes.  The schema names each card's object (its title or "x-card")
// and describes each field among its properties.

function cardOf(node) {
  return node['x-card'] || node.card || (typeof node.title === 'string' &&
    (node.title.match(/^([A-Z][0-9])\b/) || [])[1]);
}

function codesOf(property) {
  const options = property.oneOf || property.anyOf || [];
  const codes = options.filter((o) => o && 'const' in o)
    .map((o) => ({ value: o.const, meaning: o.description || o.title || '' }));
  if (codes.length) return codes;
  if (property['x-codes'] && typeof property['x-codes'] === 'object') {
    return Object.entries(property['x-codes']).map(([value, meaning]) => ({ value, meaning }));
  }
  return [];
}

function describe(property) {
  const items = property.type === 'array' && property.items ? property.items : property;
  return {
    unit: items['x-unit'] || items.unit || '',
    meaning: items.description || property.description || '',
    codes: codesOf(items),
  };
}

function* objects(node, seen = new Set()) {
  if (!node || typeof node !== 'object' || seen.has(node)) return;
  seen.add(node);
  yield node;
  for (const value of Object.values(node)) yield* objects(value, seen);
}

function baseName(name) {
  return name.replace(/\(.*\)$/, '');
}

export function schemaFieldOf(schema, card, name) {
  if (!schema) return null;
  const key = baseName(name);
  let any = null;
  for (const node of objects(schema)) {
    const property = node.properties && node.properties[key];
    if (!property || typeof property !== 'object') continue;
    if (cardOf(node) === card) return describe(property);
    any = any || describe(property);
  }
  return any;
}
