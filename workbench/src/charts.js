// The run's hydrographs and hyetographs as charts: one line per return
// period, drag to zoom (double-click to zoom out), the cursor shows time and
// value of every line.

import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';

import { page } from './page_state.js';

// The k-th line's colour: the SVG charts' colour of the k-th return period.
export function colourOf(index) {
  return page.colours[index % page.colours.length];
}

// A chart drawn in a hidden tab has no width of its own yet: it takes the
// width of the page's right-hand side.
export function chartWidth(container) {
  const side = document.getElementById('right');
  const width = container.clientWidth || (side ? side.clientWidth : 0);
  return Math.max(width - 24, 320);
}

function chartSize(container) {
  return { width: chartWidth(container), height: 260 };
}

// The colour of a return period's lines and bars: the SVG chart's, which
// the engine hands over with the chart's frame.
function colourOfYears(frame, years, index) {
  return (frame && frame.colours && frame.colours[String(years)]) || colourOf(index);
}

export function lineChart(container, { title, xLabel, yLabel, data, lines, label, frame,
  xMax, bars = false, xValue }) {
  const box = document.createElement('div');
  box.className = 'chart';
  container.appendChild(box);
  // Bars a little narrower than their share of the step, side by side.
  const paths = bars ? uPlot.paths.bars({ size: [0.9, Infinity], align: 0 }) : undefined;
  const x = { time: false };
  if (xMax !== undefined) Object.assign(x, { range: () => [0, xMax] });
  const options = {
    title,
    ...chartSize(container),
    cursor: { drag: { x: true, y: false } },
    scales: { x },
    axes: [{ label: xLabel }, { label: yLabel, size: 60 }],
    series: [
      { label: xLabel, value: xValue || ((u, v) => (v == null ? '-' : `${v} h`)) },
      ...lines.map((line, index) => {
        const colour = colourOfYears(frame, line.years, index);
        return {
          label: label(line),
          stroke: colour,
          fill: bars ? `${colour}80` : undefined,
          width: bars ? 1 : 2,
          paths,
          points: { show: false },
          spanGaps: false,
        };
      }),
    ],
  };
  const chart = new uPlot(options, data, box);
  box.dataset.lines = String(lines.length);
  return chart;
}

// Each flood line from (0, 0), as the SVG charts draw it: before the first
// ordinate, at one step, nothing has run off yet.
export function floodData(lines) {
  const times = [0, ...lines[0].points.map((p) => p[0])];
  return [times, ...lines.map((line) => [0, ...line.points.map((p) => p[1])])];
}

// The return periods' rainfall of each step side by side within the step,
// as the SVG charts draw it: the bar of period k of n stands in the k-th
// n-th of the step that ends at its time.
export function rainData(lines) {
  const times = lines[0].points.map((p) => p[0]);
  const step = times.length > 1 ? times[1] - times[0] : times[0] || 1;
  const n = lines.length;
  const xs = [];
  const columns = lines.map(() => []);
  times.forEach((t, j) => {
    for (let k = 0; k < n; k++) {
      xs.push(t - step + ((k + 0.5) * step) / n);
      lines.forEach((line, m) => columns[m].push(m === k ? line.points[j][1] : null));
    }
  });
  return { data: [xs, ...columns], step };
}

export function basinCharts(container, basin) {
  const made = [];
  const years = (line) => `T = ${line.years} years`;
  const heading = `${basin.title} (job ${basin.job}, basin ${basin.basin})`;
  const frame = basin.frame || null;
  if (basin.hydrograph.length) {
    made.push(lineChart(container, {
      title: `Flood hydrographs: ${heading}`, xLabel: 'time (h)', yLabel: 'discharge (m³/s)',
      data: floodData(basin.hydrograph), lines: basin.hydrograph, label: years, frame,
      // The time axis ends where the SVG chart's does: every flood below 1 %
      // of its peak for good.
      xMax: frame ? frame.end_h : undefined,
    }));
  }
  if (basin.rainfall.length) {
    const { data, step } = rainData(basin.rainfall);
    made.push(lineChart(container, {
      title: `Effective rainfall: ${heading}`, xLabel: 'time (h)', yLabel: 'rainfall (mm)',
      data, lines: basin.rainfall, label: years, frame, bars: true,
      xMax: frame ? frame.end_h : undefined,
      xValue: (u, v) => (v == null ? '-' : `step to ${Math.ceil(v / step - 1e-9) * step} h`),
    }));
  }
  return made;
}
