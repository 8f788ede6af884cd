// The report as the line printer prints it: column 1 of every record is the
// carriage control (1 a new page, 0 a blank line first, + over the line
// before, blank the next line) and is not printed itself.

export function records(report) {
  const lines = report.split('\r\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

function overprint(under, over) {
  const width = Math.max(under.length, over.length);
  let merged = '';
  for (let i = 0; i < width; i++) {
    const char = over[i] ?? ' ';
    merged += char === ' ' ? (under[i] ?? ' ') : char;
  }
  return merged;
}

export function printedPages(report) {
  const pages = [];
  let page = null;
  for (const record of records(report)) {
    const control = record[0] ?? ' ';
    const text = record.slice(1);
    if (control === '1' || page === null) {
      page = [];
      pages.push(page);
    }
    if (control === '0') page.push('');
    const last = page.length - 1;
    if (control === '+' && last >= 0) page[last] = overprint(page[last], text);
    else page.push(text);
  }
  return pages;
}

const SHOWN_PAGES = 400;

export function showReport(container, report) {
  container.replaceChildren();
  const pages = printedPages(report);
  pages.slice(0, SHOWN_PAGES).forEach((lines, index) => {
    const sheet = document.createElement('pre');
    sheet.className = 'report-page';
    sheet.dataset.page = String(index + 1);
    sheet.textContent = lines.join('\n');
    container.appendChild(sheet);
  });
  if (pages.length > SHOWN_PAGES) {
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent =
      `${pages.length - SHOWN_PAGES} more pages: download the report to read them.`;
    container.appendChild(note);
  }
  return pages.length;
}
