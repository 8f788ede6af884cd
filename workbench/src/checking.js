// The check as the user types: a short pause after the last key, then the
// deck goes to the server, and its answer is shown if the deck is still
// the one it was asked about.  One check is under way at a time: keys typed
// meanwhile are checked when it answers, so that a large deck's checks do
// not pile up on the server.

import { ViewPlugin } from '@codemirror/view';
import { setAnalysis } from './analysis.js';

export const PAUSE_MS = 250;

export function checkAsYouType(ask, onAnswer) {
  return ViewPlugin.fromClass(class {
    constructor(view) {
      this.view = view;
      this.timer = null;
      this.busy = false;
      this.again = false;
      this.schedule();
    }
    update(update) {
      if (update.docChanged) this.schedule();
    }
    schedule() {
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.check(), PAUSE_MS);
    }
    async check() {
      if (this.busy) {
        this.again = true;
        return;
      }
      this.busy = true;
      try {
        await this.askServer();
      } finally {
        this.busy = false;
      }
      if (this.again) {
        this.again = false;
        this.schedule();
      }
    }
    async askServer() {
      const doc = this.view.state.doc;
      const text = doc.toString();
      let answer;
      try {
        answer = await ask(text);
      } catch (refused) {
        onAnswer(null, refused);
        return;
      }
      if (this.view.state.doc !== doc) return;
      this.view.dispatch({ effects: setAnalysis.of(answer) });
      onAnswer(answer, null);
    }
    destroy() { clearTimeout(this.timer); }
  });
}
