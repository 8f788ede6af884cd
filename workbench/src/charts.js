// The run's hydrographs and hyetographs as charts: one line per return
// period, drag to zoom (double-click to zoom out), the cursor shows time and
// value of every line.

import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';

const PALETTE = ['#1f77b4', '#d62728', '#2ca02c', '#ff7f0e', '#9467bd', '#8c564b',
  '#e377c2', '#7f7f7f', '#bcbd22', '#17becf', '#393b79', '#637939'];

export function colourOf(index) {
  return PALETTE[index % PALETTE.length];
}

function columnsOf(lines) {
  const times = lines[0].points.map((p) => p[0]);
  return [times, ...lines.map((line) => line.points.map((p) => p[1]))];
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

export function lineChart(container, { title, xLabel, yLabel, lines, label, bars = false }) {
  const box = document.createElement('div');
  box.className = 'chart';
  container.appendChild(box);
  const paths = bars ? uPlot.paths.bars({ size: [0.8, 40] }) : undefined;
  const options = {
    title,
    ...chartSize(container),
    cursor: { drag: { x: true, y: false } },
    scales: { x: { time: false } },
    axes: [{ label: xLabel }, { label: yLabel, size: 60 }],
    series: [
      { label: xLabel, value: (u, v) => (v == null ? '-' : `${v} h`) },
      ...lines.map((line, index) => ({
        label: label(line),
        stroke: colourOf(index),
        fill: bars ? `${colourOf(index)}55` : undefined,
        width: 2,
        paths,
        points: { show: false },
      })),
    ],
  };
  const chart = new uPlot(options, columnsOf(lines), box);
  box.dataset.lines = String(lines.length);
  return chart;
}

export function basinCharts(container, basin) {
  const made = [];
  const years = (line) => `T = ${line.years} years`;
  const heading = `${basin.title} (job ${basin.job}, basin ${basin.basin})`;
  if (basin.hydrograph.length) {
    made.push(lineChart(container, {
      title: `Flood hydrographs: ${heading}`, xLabel: 'time (h)', yLabel: 'discharge (m3/s)',
      lines: basin.hydrograph, label: years,
    }));
  }
  if (basin.rainfall.length) {
    made.push(lineChart(container, {
      title: `Effective rainfall: ${heading}`, xLabel: 'time (h)', yLabel: 'rain (mm per step)',
      lines: basin.rainfall, label: years, bars: true,
    }));
  }
  return made;
}
