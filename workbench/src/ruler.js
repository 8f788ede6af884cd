// The column ruler over the deck, as --explain draws it over a card: tens
// above, units below, kept over the text as it scrolls sideways.

import { showPanel } from '@codemirror/view';

const COLUMNS = 100;

export function rulerText(columns = COLUMNS) {
  let tens = '';
  let units = '';
  for (let c = 1; c <= columns; c++) {
    tens += c % 10 === 0 ? String((c / 10) % 10) : ' ';
    units += String(c % 10);
  }
  return `${tens}\n${units}`;
}

function rulerPanel(view) {
  const dom = document.createElement('div');
  dom.className = 'cm-ruler';
  const text = document.createElement('pre');
  text.textContent = rulerText();
  dom.appendChild(text);
  const place = () => {
    const gutters = view.dom.querySelector('.cm-gutters');
    const content = view.contentDOM;
    const offset = (gutters ? gutters.offsetWidth : 0) +
      parseFloat(getComputedStyle(content).paddingLeft || '0') +
      (view.dom.querySelector('.cm-line') ?
        parseFloat(getComputedStyle(view.dom.querySelector('.cm-line')).paddingLeft) : 0);
    text.style.transform = `translateX(${offset - view.scrollDOM.scrollLeft}px)`;
  };
  view.scrollDOM.addEventListener('scroll', place);
  return {
    dom,
    top: true,
    mount: place,
    update: place,
    destroy: () => view.scrollDOM.removeEventListener('scroll', place),
  };
}

export const ruler = showPanel.of(rulerPanel);
