// The what-if panel: a field chosen in the form, its range, the runs, and
// the chart of the chosen basin's peaks against the field's value.

import { isFreeList } from './analysis.js';
import { post } from './api.js';
import { $, deck, page, showMessage, showTab } from './page_state.js';
import { basinKey, basinsOf, linesOfBasin, sweepChart } from './sweep_view.js';

export function startSweep(entry, field) {
  const value = Number(field.value);
  const [from, to] = field.name === 'CN' ? [50, 95] : [value * 0.5, value * 1.5];
  page.sweep = { entry, field };
  $('sweep-field').textContent = `${field.name} (${entry.card}, columns ${field.first}-` +
    `${field.first + field.width - 1})`;
  $('sweep-line').textContent = String(entry.line);
  $('sweep-from').value = String(Number(from.toPrecision(6)));
  $('sweep-to').value = String(Number(to.toPrecision(6)));
  $('sweep-setup').hidden = false;
  showTab('whatif');
}

export function drawSweep() {
  const { result, field } = page.sweep;
  const lines = linesOfBasin(result.lines, $('sweep-basin').value);
  page.sweepChart = sweepChart($('sweep-chart'), field.name, field.unit, lines);
}

export async function runSweep() {
  const { entry, field } = page.sweep;
  $('sweep-note').textContent = 'running…';
  try {
    const free = isFreeList(entry);
    const result = await post('/api/sweep', {
      deck: deck(),
      name: page.deckName,
      field: { ...field, line: entry.line, free },
      from: Number($('sweep-from').value),
      to: Number($('sweep-to').value),
      count: Number($('sweep-count').value),
    });
    page.sweep.result = result;
    const select = $('sweep-basin');
    select.replaceChildren();
    // The basin first shown is the first of the swept field's own job.
    const job = Number((entry.what.match(/\bjob (\d+)/) || [])[1]);
    for (const line of basinsOf(result.lines)) {
      const option = new Option(`${line.job}/${line.basin} ${line.title}`, basinKey(line));
      select.appendChild(option);
      if (line.job === job && !select.dataset.chosen) {
        option.selected = true;
        select.dataset.chosen = 'yes';
      }
    }
    delete select.dataset.chosen;
    const stops = result.stops.length ? `; ${result.stops.length} value(s) stopped the run ` +
      `(first: ${result.stops[0].value}: ${result.stops[0].error})` : '';
    $('sweep-note').textContent = `${result.runs} run(s)${stops}. ${result.message}`;
    drawSweep();
  } catch (refused) {
    $('sweep-note').textContent = '';
    showMessage(refused.message);
  }
}
