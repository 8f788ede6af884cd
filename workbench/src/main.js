// The workbench page: the deck editor and its form on the left; the run's
// report, charts, peaks, what-if sweep and downloads on the right.

import './style.css';
import { get, post, postForBytes } from './api.js';
import { basinCharts } from './charts.js';
import { showCardForm } from './card_form.js';
import { bytesOfText, readFileAsText, saveBytes, textOfBytes } from './deck_bytes.js';
import { cardUnderCursor, createEditor, putText, replaceDeck } from './editor.js';
import { setOvertype } from './overtype.js';
import { showPeaks } from './peaks_table.js';
import { showReport } from './report_pages.js';
import { basinKey, basinsOf, linesOfBasin, sweepChart } from './sweep_view.js';

const page = {
  schema: null,
  limit: 2 * 1024 * 1024,
  deckName: 'deck.dat',
  view: null,
  lastRun: null,
  charts: [],
  sweep: null,
  sweepChart: null,
  checks: 0,
};
window.workbench = page;

const $ = (id) => document.getElementById(id);

function showMessage(text, kind = 'error') {
  const box = $('message');
  box.textContent = text;
  box.className = kind;
  box.hidden = false;
}

function clearMessage() {
  $('message').hidden = true;
}

function deck() {
  return page.view.state.doc.toString();
}

function setDeck(text, name) {
  if (text.length > page.limit) {
    showMessage(`${name} is ${text.length.toLocaleString('en')} bytes; the workbench takes ` +
      `decks of up to ${page.limit.toLocaleString('en')}. It was not opened.`);
    return;
  }
  clearMessage();
  page.deckName = name;
  $('deck-name').textContent = name;
  replaceDeck(page.view, text);
}

function showTab(name) {
  for (const button of document.querySelectorAll('.tabs button')) {
    button.classList.toggle('active', button.dataset.tab === name);
  }
  for (const tab of document.querySelectorAll('.tab')) tab.hidden = tab.id !== `tab-${name}`;
}

function onAnswer(answer, refused) {
  page.checks += 1;
  const summary = $('check-summary');
  if (refused) {
    summary.textContent = `The check could not be made: ${refused.message}`;
    summary.dataset.state = 'refused';
    return;
  }
  const count = (severity) => answer.diagnostics.filter((d) => d.severity === severity).length;
  summary.textContent = `${answer.lines.length} line(s) read; ${count('error')} error(s), ` +
    `${count('warning')} warning(s), ${count('note')} note(s)`;
  summary.dataset.state = 'checked';
}

async function writeField(entry, field, typed) {
  const text = typed.trim();
  try {
    let written;
    if (text !== '' && Number.isFinite(Number(text))) {
      const free = entry.card === 'S1' || entry.free === true;
      written = (await post('/api/field-text', { value: Number(text), field: { ...field, free } }))
        .text;
    } else {
      if (text.length > field.width) {
        throw new Error(`"${text}" does not fit in ${field.width} columns: it was not written.`);
      }
      written = text.padEnd(field.width);
    }
    putText(page.view, entry.line, field.first, field.width, written);
    clearMessage();
  } catch (refused) {
    showMessage(refused.message);
  }
}

function startSweep(entry, field) {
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

function drawSweep() {
  const { result, field } = page.sweep;
  const lines = linesOfBasin(result.lines, $('sweep-basin').value);
  page.sweepChart = sweepChart($('sweep-chart'), field.name, field.unit, lines);
}

async function runSweep() {
  const { entry, field } = page.sweep;
  $('sweep-note').textContent = 'running…';
  try {
    const free = entry.card === 'S1' || entry.free === true;
    const result = await post('/api/sweep', {
      deck: deck(),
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

async function run() {
  const button = $('run');
  button.disabled = true;
  try {
    clearMessage();
    showRun(await post('/api/run', { deck: deck() }));
  } catch (refused) {
    showMessage(refused.message);
  } finally {
    button.disabled = false;
  }
}

const DOWNLOADS = {
  report: ['report.txt', 'text/plain'],
  csv: ['results.csv', 'text/csv'],
  pdf: ['report.pdf', 'application/pdf'],
};

async function download(what) {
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

async function openFile(file) {
  const text = await readFileAsText(file);
  if (!file.name.toLowerCase().endsWith('.json')) {
    setDeck(text, file.name);
    return;
  }
  try {
    const { deck: cards } = await post('/api/from-json', {
      json: new TextDecoder().decode(bytesOfText(text)),
    });
    setDeck(cards, file.name.replace(/\.json$/i, '.dat'));
  } catch (refused) {
    showMessage(refused.message);
  }
}

async function saveJson() {
  try {
    const { json } = await post('/api/to-json', { deck: deck() });
    saveBytes(new TextEncoder().encode(json), page.deckName.replace(/\.[^.]*$/, '') + '.json',
      'application/json');
  } catch (refused) {
    showMessage(refused.message);
  }
}

function wire(library) {
  const select = $('open-library');
  for (const item of library) {
    select.appendChild(new Option(`${item.kind}: ${item.name}`, item.name));
  }
  select.addEventListener('change', () => {
    const item = library.find((d) => d.name === select.value);
    if (item) setDeck(item.deck, item.name.split('/').pop());
    select.value = '';
  });
  $('open-file').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) openFile(file);
    event.target.value = '';
  });
  $('save-cards').addEventListener('click',
    () => saveBytes(bytesOfText(deck()), page.deckName, 'text/plain'));
  $('save-json').addEventListener('click', saveJson);
  $('run').addEventListener('click', run);
  $('overtype').addEventListener('change', (event) => {
    setOvertype(page.view, event.target.checked);
    page.view.focus();
  });
  $('sweep-run').addEventListener('click', runSweep);
  $('sweep-basin').addEventListener('change', drawSweep);
  for (const button of document.querySelectorAll('.tabs button')) {
    button.addEventListener('click', () => showTab(button.dataset.tab));
  }
  for (const button of document.querySelectorAll('[data-download]')) {
    button.addEventListener('click', () => download(button.dataset.download));
  }
}

async function start() {
  let library = [];
  try {
    const answer = await get('/api/library');
    library = answer.decks;
    page.limit = answer.limits.deck_bytes;
    page.schema = (await get('/api/schema')).schema;
  } catch (refused) {
    showMessage(refused.message);
  }
  const sample = library.find((d) => d.name.endsWith('sample.dat'));
  page.view = createEditor($('editor'), {
    doc: sample ? sample.deck : '',
    limit: page.limit,
    ask: (text) => post('/api/analyse', { deck: text }),
    onAnswer,
    onPasteRefused: showMessage,
    onOvertype: (on) => { $('overtype').checked = on; },
    onCursor: (view) => showCardForm($('form'), cardUnderCursor(view).entry,
      { write: writeField, sweep: startSweep }, page.schema),
  });
  if (sample) page.deckName = 'sample.dat';
  $('deck-name').textContent = page.deckName;
  wire(library);
}

page.textOfBytes = textOfBytes;
start();
