// The downloads: the report, the CSV, the PDF on its paper and the charts,
// each the bytes the server's run gives, saved as they are.

import { postForBytes } from './api.js';
import { saveBytes } from './deck_bytes.js';
import { $, deck, page, showMessage } from './page_state.js';

const DOWNLOADS = {
  report: ['report.txt', 'text/plain'],
  csv: ['results.csv', 'text/csv'],
  pdf: ['report.pdf', 'application/pdf'],
  // One SVG a basin, as the command line's --charts draws them, in one zip.
  charts: ['charts.zip', 'application/zip'],
};

export async function download(what) {
  try {
    const body = { deck: deck(), name: page.deckName, what, paper: $('paper').value };
    const [name, type] = DOWNLOADS[what];
    saveBytes(await postForBytes('/api/export', body), name, type);
  } catch (refused) {
    showMessage(refused.message);
  }
}
