// What the page's parts share: the page's state (also window.workbench, for
// the browser tests), its elements by id, its message line and its tabs.

export const page = {
  schema: null,
  limit: Infinity,  // the server's bound of a deck, from /api/library
  deckName: '',       // the engine's name of an unnamed deck, from the server
  papers: [],         // the PDF's papers, the engine's default first
  colours: ['#000000'],  // the charts' colours of the return periods, the engine's
  openedAs: 'cards',  // or 'json': how Ctrl-S saves it
  unsaved: false,     // changes since it was opened or saved
  view: null,
  lastRun: null,
  charts: [],
  sweep: null,
  sweepChart: null,
  checks: 0,
};
window.workbench = page;

export const $ = (id) => document.getElementById(id);

export function showMessage(text, kind = 'error') {
  const box = $('message');
  box.textContent = text;
  box.className = kind;
  box.hidden = false;
}

export function clearMessage() {
  $('message').hidden = true;
}

export function deck() {
  return page.view.state.doc.toString();
}

export function showTab(name) {
  for (const button of document.querySelectorAll('.tabs button')) {
    button.classList.toggle('active', button.dataset.tab === name);
  }
  for (const tab of document.querySelectorAll('.tab')) tab.hidden = tab.id !== `tab-${name}`;
}
