// The class's histogram: a subject's scores in about 20 bins of a round
// width, the class's normal curve (its mean and sd) over them, and the
// chosen student's score marked and named.
'use strict';

const SVG = 'http://www.w3.org/2000/svg';

// The subjects to choose from, the choice kept where it still exists.
function showHistogramChoices(known) {
  const choice = document.getElementById('class-chart-subject');
  const before = choice.value;
  choice.textContent = '';
  known.subjects.forEach((subject, s) => {
    const option = document.createElement('option');
    option.value = String(s);
    option.textContent = subject.name;
    choice.appendChild(option);
  });
  if (before !== '' && Number(before) < known.subjects.length) choice.value = before;
}

// Draws subject s of known; chosen is the chosen student's row, or null.
function drawHistogram(known, s, chosen) {
  const $ = (id) => document.getElementById(id);
  const bars = $('class-bars');
  const ticks = $('class-ticks');
  bars.textContent = '';
  ticks.textContent = '';
  $('class-normal').setAttribute('d', '');
  $('class-marker').setAttribute('visibility', 'hidden');
  $('class-marker-label').textContent = '';
  if (!known || !known.subjects[s] || known.subjects[s].count === 0) return;
  const subject = known.subjects[s];
  const scores = known.scores[s];
  // About 20 bins over the scores' range, each a round width.
  const low = subject.lowest;
  const high = subject.highest;
  const span = Math.max(high - low, 1);
  const rough = span / 20;
  const power = 10 ** Math.floor(Math.log10(rough));
  const width = high === low ? 1
    : [1, 2, 5, 10].map((m) => m * power).find((w) => w >= rough) || rough;
  // All scores alike: their bar in the middle of eleven.
  const start = high === low ? Math.floor(low / width) * width - 5 * width
    : Math.floor(low / width) * width;
  const bins = high === low ? 11 : Math.max(1, Math.floor((high - start) / width) + 1);
  const counts = new Array(bins).fill(0);
  for (const score of scores) {
    if (!Number.isNaN(score)) counts[Math.min(bins - 1, Math.floor((score - start) / width))]++;
  }
  const left = 10;
  const plot = 380;
  const base = 190;
  const tall = 160;
  const normalPeak = subject.sd > 0 ? subject.count * width / (subject.sd * Math.sqrt(2 * Math.PI))
    : 0;
  const top = Math.max(...counts, normalPeak);
  const xOf = (score) => left + ((score - start) / (bins * width)) * plot;
  const yOf = (count) => base - (count / top) * tall;
  counts.forEach((count, i) => {
    const bar = document.createElementNS(SVG, 'rect');
    bar.setAttribute('class', 'bar');
    bar.setAttribute('x', xOf(start + i * width).toFixed(1));
    bar.setAttribute('width', Math.max(plot / bins - 1, 0.5).toFixed(1));
    bar.setAttribute('y', yOf(count).toFixed(1));
    bar.setAttribute('height', (base - yOf(count)).toFixed(1));
    const title = document.createElementNS(SVG, 'title');
    title.textContent = `${start + i * width} 〜 ${start + (i + 1) * width}: ${count} 人`;
    bar.appendChild(title);
    bars.appendChild(bar);
  });
  // The ticks at bins' left edges, the last one's label inside the picture.
  for (let i = 0; i < bins; i += Math.ceil(bins / 8)) {
    const text = document.createElementNS(SVG, 'text');
    text.setAttribute('x', xOf(start + i * width).toFixed(1));
    text.setAttribute('y', '206');
    text.setAttribute('text-anchor', i === 0 ? 'start' : 'middle');
    text.textContent = String(Number((start + i * width).toPrecision(6)));
    ticks.appendChild(text);
  }
  if (subject.sd > 0) {
    const points = [];
    for (let i = 0; i <= 120; ++i) {
      const x = start + (bins * width * i) / 120;
      const z = (x - subject.mean) / subject.sd;
      points.push(`${xOf(x).toFixed(1)},${yOf(normalPeak * Math.exp(-z * z / 2)).toFixed(1)}`);
    }
    $('class-normal').setAttribute('d', 'M' + points.join(' L'));
  }
  $('class-chart-description').textContent = `${subject.name}: ${subject.count} 人、平均 ` +
    `${subject.shown.mean}、標準偏差 ${subject.shown.sd}`;
  if (chosen && chosen.results[s].score !== null) {
    const score = chosen.results[s].score;
    const marker = $('class-marker');
    marker.setAttribute('x1', xOf(score).toFixed(1));
    marker.setAttribute('x2', xOf(score).toFixed(1));
    marker.setAttribute('visibility', 'visible');
    // The student's name: the first cell that is not a number.
    const name = chosen.cells.find((cell) => cell.trim() !== '' &&
      Number.isNaN(Number(cell))) || chosen.cells[0] || '';
    const hensachi = chosen.results[s].hensachi;
    $('class-marker-label').textContent = `${name}: ${chosen.results[s].scoreText} 点` +
      (hensachi ? `、偏差値 ${hensachi}` : '');
  }
}
