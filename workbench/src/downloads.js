// The downloads: the report, the CSV, the PDF on its paper and the charts,
// each the bytes the server's run gives, saved as they are.

import { post, postForBytes } from './api.js';
import { saveBytes } from './deck_bytes.js';
import { $, deck, showMessage } from './page_state.js';

const DOWNLOADS = {
  report: ['report.txt', 'text/plain'],
  csv: ['results.csv', 'text/csv'],
  pdf: ['report.pdf', 'application/pdf'],
};

export async function download(what) {
  try {
    const body = { deck: deck(), what, paper: $('paper').value };
    if (what === 'charts') {
      const { charts } = await post('/api/export', body);
      const list = $('chart-files');
      list.replaceChildren();
      for (const [name, data] of Object.entries(charts)) {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.textContent = name;
        button.addEventListener('click', () => saveBytes(bytes, name, 'image/svg+xml'));
        item.appendChild(button);
        list.appendChild(item);
      }
      if (!Object.keys(charts).length) list.textContent = 'This run draws no charts.';
      return;
    }
    const [name, type] = DOWNLOADS[what];
    saveBytes(await postForBytes('/api/export', body), name, type);
  } catch (refused) {
    showMessage(refused.message);
  }
}
