// Nothing lost: the deck being edited is kept in the browser's storage (its
// text, its name, whether it was opened as cards or JSON, and whether it
// has changes not saved), so that a reload or a closed tab brings it back;
// leaving the page with changes not saved asks first.

const KEY = 'designflood-workbench.deck';
const PAUSE_MS = 300;

export function storedDeck() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEY));
    if (kept && typeof kept.text === 'string' && typeof kept.name === 'string') return kept;
  } catch (unreadable) {
    // nothing kept, or something that is not ours
  }
  return null;
}

// A deck past the storage's room is not kept; the page goes on without.
function keep(state) {
  try {
    localStorage.setItem(KEY, JSON.stringify(state));
    return true;
  } catch (full) {
    return false;
  }
}

export function forgetDeck() {
  localStorage.removeItem(KEY);
}

// Keeps the deck a short pause after the last change, and at once when asked.
export function deckKeeper(stateOf) {
  let timer = null;
  const now = () => {
    clearTimeout(timer);
    timer = null;
    return keep(stateOf());
  };
  return {
    soon() {
      clearTimeout(timer);
      timer = setTimeout(now, PAUSE_MS);
    },
    now,
  };
}

// The browser asks before the page is left while `unsaved()` holds.
export function askBeforeLeaving(unsaved) {
  window.addEventListener('beforeunload', (event) => {
    if (!unsaved()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
