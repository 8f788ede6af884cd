// A run of the deck in the editor: the report's pages, the charts and the
// peaks, and the stop when the run stopped.

import { post } from './api.js';
import { basinCharts } from './charts.js';
import { $, clearMessage, deck, page, showMessage } from './page_state.js';
import { showPeaks } from './peaks_table.js';
import { showReport } from './report_pages.js';

function showRun(result) {
  page.lastRun = result;
  const stop = $('run-stop');
  stop.hidden = result.status === 0;
  stop.textContent = result.status === 0 ? '' :
    `The run stopped (exit status ${result.status}); the report keeps what was written ` +
    `before.\n${result.error}`;
  showReport($('tab-report'), result.report);
  if (result.report.length < result.report_bytes) {
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent = `The report is ${result.report_bytes.toLocaleString('en')} bytes; the ` +
      `first ${result.report.length.toLocaleString('en')} are shown: download it for the rest.`;
    $('tab-report').prepend(note);
  }
  const charts = $('tab-charts');
  charts.replaceChildren();
  page.charts = result.basins.flatMap((basin) => basinCharts(charts, basin));
  if (!page.charts.length) charts.textContent = 'This run has no hydrographs to draw.';
  if (result.basins.length >= result.shown_basins) {
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent = `The first ${result.shown_basins} basins are drawn; the CSV holds them all.`;
    charts.prepend(note);
  }
  showPeaks($('tab-peaks'), result.basins);
}

export async function run() {
  const button = $('run');
  button.disabled = true;
  try {
    clearMessage();
    showRun(await post('/api/run', { deck: deck(), name: page.deckName }));
  } catch (refused) {
    showMessage(refused.message);
  } finally {
    button.disabled = false;
  }
}
