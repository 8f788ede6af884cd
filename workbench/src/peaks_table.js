// The peaks of the run as a table: a row per basin (and per coefficient of
// the Kajiyama formula), a column per return period.

function cell(tag, text, className) {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
}

const KINDS = {
  flood_peak: 'hydrograph peak',
  kajiyama_peak: 'Kajiyama',
  rational_peak: 'Rational',
};

function rowsOf(basins) {
  const rows = new Map();
  for (const basin of basins) {
    for (const peak of basin.peaks) {
      const kajiyama = peak.kind === 'kajiyama_peak';
      const key = `${basin.job}/${basin.basin}/${peak.kind}/${kajiyama ? peak.coefficient : ''}`;
      if (!rows.has(key)) {
        rows.set(key, { basin, kind: peak.kind, coefficient: kajiyama ? peak.coefficient : null,
          values: new Map() });
      }
      rows.get(key).values.set(peak.years, peak);
    }
  }
  return [...rows.values()];
}

export function showPeaks(container, basins) {
  const rows = rowsOf(basins);
  const years = [...new Set(rows.flatMap((row) => [...row.values.keys()]))].sort((a, b) => a - b);
  const table = document.createElement('table');
  table.className = 'peaks';
  const head = table.createTHead().insertRow();
  for (const text of ['job', 'basin', 'title', 'method', 'coefficient']) {
    head.appendChild(cell('th', text));
  }
  for (const y of years) head.appendChild(cell('th', `T = ${y} years (m³/s)`));
  const body = table.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    tr.append(cell('td', row.basin.job), cell('td', row.basin.basin), cell('td', row.basin.title),
      cell('td', KINDS[row.kind] || row.kind),
      cell('td', row.coefficient == null ? '' : String(row.coefficient)));
    for (const y of years) {
      const peak = row.values.get(y);
      const text = peak ? String(peak.value) + (peak.time_h != null ? ` at ${peak.time_h} h` : '')
        : '';
      tr.appendChild(cell('td', text, 'number'));
    }
  }
  container.replaceChildren(table);
  return rows.length;
}
