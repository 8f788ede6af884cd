// What if: one numeric field over a range, each value a run, and the peak of
// every return period drawn against the value.

import uPlot from 'uplot';
import { chartWidth, colourOf } from './charts.js';

function basinKey(line) {
  return `${line.job}/${line.basin}`;
}

export function basinsOf(lines) {
  const seen = new Map();
  for (const line of lines) {
    if (!seen.has(basinKey(line))) seen.set(basinKey(line), line);
  }
  return [...seen.values()];
}

function dataOf(lines) {
  const xs = [...new Set(lines.flatMap((l) => l.points.map((p) => p[0])))].sort((a, b) => a - b);
  return [xs, ...lines.map((line) => {
    const byValue = new Map(line.points.map((p) => [p[0], p[1]]));
    return xs.map((x) => (byValue.has(x) ? byValue.get(x) : null));
  })];
}

export function sweepChart(container, fieldName, unit, lines) {
  container.replaceChildren();
  if (!lines.length) return null;
  const box = document.createElement('div');
  box.className = 'chart';
  container.appendChild(box);
  const first = lines[0];
  const options = {
    title: `Peaks against ${fieldName}: ${first.title} (job ${first.job}, basin ${first.basin})`,
    width: chartWidth(container),
    height: 300,
    scales: { x: { time: false } },
    cursor: { drag: { x: true, y: false } },
    axes: [{ label: `${fieldName}${unit ? ` (${unit})` : ''}` },
      { label: 'peak discharge (m³/s)', size: 60 }],
    series: [{ label: fieldName },
      ...lines.map((line, index) => ({ label: line.label, stroke: colourOf(index), width: 2 }))],
  };
  const chart = new uPlot(options, dataOf(lines), box);
  box.dataset.lines = String(lines.length);
  return chart;
}

export function linesOfBasin(lines, key) {
  return lines.filter((line) => basinKey(line) === key);
}

export { basinKey };
