// The workbench page: the deck editor and its form on the left; the run's
// report, charts, peaks, what-if sweep and downloads on the right.

import './style.css';
import { isFreeList } from './analysis.js';
import { get, post } from './api.js';
import { showCardForm } from './card_form.js';
import { bytesOfText, readFileAsText, saveBytes, textOfBytes } from './deck_bytes.js';
import { download } from './downloads.js';
import { askBeforeLeaving, deckKeeper, forgetDeck, storedDeck } from './deck_store.js';
import { cardUnderCursor, createEditor, putText, replaceDeck } from './editor.js';
import { setOvertype } from './overtype.js';
import { $, clearMessage, deck, page, showMessage, showTab } from './page_state.js';
import { run } from './run_view.js';
import { drawSweep, runSweep, startSweep } from './sweep_panel.js';

const keeper = deckKeeper(() => ({
  text: deck(), name: page.deckName, openedAs: page.openedAs, unsaved: page.unsaved,
}));

function showName() {
  $('deck-name').textContent = page.deckName + (page.unsaved ? ' (not saved)' : '');
}

function setSaved(saved) {
  page.unsaved = !saved;
  showName();
  keeper.now();
}

function setDeck(text, name, openedAs = 'cards') {
  if (text.length > page.limit) {
    showMessage(`${name} is ${text.length.toLocaleString('en')} bytes; the workbench takes ` +
      `decks of up to ${page.limit.toLocaleString('en')}. It was not opened.`);
    return;
  }
  clearMessage();
  page.deckName = name;
  page.openedAs = openedAs;
  page.opening = true;
  replaceDeck(page.view, text);
  page.opening = false;
  setSaved(true);
}

function onChange() {
  if (page.opening) return;
  if (!page.unsaved) {
    page.unsaved = true;
    showName();
  }
  keeper.soon();
}

function onAnswer(answer, refused) {
  page.checks += 1;
  const summary = $('check-summary');
  if (refused) {
    summary.textContent = `The check could not be made: ${refused.message}`;
    summary.dataset.state = 'refused';
    return;
  }
  // The severity names come with the answer, least first; the gravest is counted first.
  const count = (severity) => answer.diagnostics.filter((d) => d.severity === severity).length;
  const counts = [...answer.severities].reverse().map((s) => `${count(s)} ${s}(s)`);
  summary.textContent = `${answer.lines.length} line(s) read; ${counts.join(', ')}`;
  summary.dataset.state = 'checked';
}

async function writeField(entry, field, typed) {
  const text = typed.trim();
  try {
    let written;
    if (field.kind !== 'text' && text !== '' && Number.isFinite(Number(text))) {
      const free = isFreeList(entry);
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

async function openFile(file) {
  const text = await readFileAsText(file);
  try {
    // A JSON deck by the program's own rule of its name.
    const { kind } = await post('/api/deck-kind', { name: file.name });
    if (kind !== 'json') {
      setDeck(text, file.name);
      return;
    }
    const { deck: cards } = await post('/api/from-json', {
      json: new TextDecoder().decode(bytesOfText(text)),
    });
    setDeck(cards, file.name.replace(/\.[^.]*$/, '') + '.dat', 'json');
  } catch (refused) {
    showMessage(refused.message);
  }
}

async function saveJson() {
  try {
    const { json } = await post('/api/to-json', { deck: deck(), name: page.deckName });
    saveBytes(new TextEncoder().encode(json), page.deckName.replace(/\.[^.]*$/, '') + '.json',
      'application/json');
    setSaved(true);
  } catch (refused) {
    showMessage(refused.message);
  }
}

function saveCards() {
  saveBytes(bytesOfText(deck()), page.deckName, 'text/plain');
  setSaved(true);
}

// Ctrl-S (Cmd-S) saves the deck as it was opened: cards, or JSON.
function saveAsOpened() {
  if (page.openedAs === 'json') saveJson();
  else saveCards();
}

function wire(library) {
  for (const name of page.papers) $('paper').appendChild(new Option(name, name));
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
  $('save-cards').addEventListener('click', saveCards);
  window.addEventListener('keydown', (event) => {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 's') {
      event.preventDefault();
      saveAsOpened();
    }
  }, true);
  askBeforeLeaving(() => page.unsaved);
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
    page.deckName = answer.engine.deck_name;
    page.papers = answer.engine.papers;
    page.colours = answer.engine.colours;
    page.schema = (await get('/api/schema')).schema;
  } catch (refused) {
    showMessage(refused.message);
  }
  const sample = library.find((d) => d.name.endsWith('sample.dat'));
  // The deck kept from the last visit comes back; else the sample.
  const kept = storedDeck();
  if (kept) {
    Object.assign(page, { deckName: kept.name, openedAs: kept.openedAs === 'json' ? 'json' : 'cards',
      unsaved: !!kept.unsaved });
  } else if (sample) {
    page.deckName = 'sample.dat';
  }
  page.view = createEditor($('editor'), {
    doc: kept ? kept.text : (sample ? sample.deck : ''),
    limit: page.limit,
    ask: (text) => post('/api/analyse', { deck: text, name: page.deckName }),
    onAnswer,
    onChange,
    onPasteRefused: showMessage,
    onOvertype: (on) => { $('overtype').checked = on; },
    onCursor: (view) => showCardForm($('form'), cardUnderCursor(view).entry,
      { write: writeField, sweep: startSweep }, page.schema),
  });
  showName();
  wire(library);
}

page.textOfBytes = textOfBytes;
// For the browser tests: a fresh page, nothing kept and nothing to ask.
page.forget = () => {
  page.unsaved = false;
  keeper.stop();
  forgetDeck();
};
start();
