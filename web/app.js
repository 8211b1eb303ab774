// The page: every answer comes from the programming interface of the
// WebAssembly module (deviation-rank.js, its deviationRank), as typed values:
// a field's text is read as a number by the interface, never handed to the
// program as an argument, and a refusal comes back as a code, which the page
// says in its own Japanese. The dialogue is the program's own, run by the
// interface on the lines typed so far. Nothing leaves the page.
'use strict';

(async function () {
  const dr = (await createDeviationRank()).deviationRank;
  const $ = (id) => document.getElementById(id);
  const FIELDS = ['score', 'mean', 'sd', 'people', 'target'];
  const BACKWARDS = ['goal-hensachi', 'goal-mean', 'goal-sd', 'given-score', 'given-mean',
    'given-hensachi'];
  const DEFAULTS = { score: '70', mean: '', sd: '', people: '', target: '' };
  const PAUSE_MS = 800;  // an error shows once typing pauses this long, or the field is left
  const mode = () => document.querySelector('input[name=mode]:checked').value;

  // A field's number, or why not: empty, or a message to show under it.
  function readField(name) {
    const text = $(name).value.trim();
    if (text === '') return { empty: true };
    try {
      return { value: dr.readNumber(text) };
    } catch (error) {
      if (!(error instanceof dr.DeviationRankError)) throw error;
      return { error: error.code === 'NOT_A_NUMBER' ? '数値ではありません' : '大きすぎます' };
    }
  }

  // Each field's error is kept, and shown once the field has been left or
  // typing in it has paused: not on the first keystroke of "-5".
  const errors = {};
  const settled = new Set();
  const timers = {};
  function setError(name, text) {
    errors[name] = text || '';
    $(name + '-error').textContent = settled.has(name) ? errors[name] : '';
    $(name).setAttribute('aria-invalid', settled.has(name) && errors[name] ? 'true' : 'false');
  }
  function settle(name) {
    clearTimeout(timers[name]);
    settled.add(name);
    setError(name, errors[name]);
  }

  // Shown as read: 70 for "70.", "７０" or " 70".
  const asRead = (value) => String(value);

  function updateAnswer() {
    const raw = mode() === 'raw';
    document.body.classList.toggle('raw', raw);
    $('score-label').textContent = raw ? '素点' : '偏差値';
    const need = (name, missing) => {
      const read = readField(name);
      if (read.empty) setError(name, missing);
      else setError(name, read.error);
      return read.value;
    };
    const score = need('score', raw ? '素点を入れてください' : '偏差値を入れてください');
    let mean;
    let sd;
    if (raw) {
      mean = need('mean', '平均点を入れてください');
      sd = need('sd', '標準偏差を入れてください');
      if (sd !== undefined && !dr.allowsSd(sd)) {
        setError('sd', '0 より大きい数を入れてください');
        sd = undefined;
      }
    } else {
      setError('mean', '');
      setError('sd', '');
    }
    let people = null;
    const peopleRead = readField('people');
    if (!peopleRead.empty) {
      const valid = peopleRead.value !== undefined && dr.allowsPeople(peopleRead.value);
      setError('people', valid ? '' : `1 から ${dr.mostPeople} までの整数を入れてください`);
      if (valid) people = peopleRead.value;
    } else {
      setError('people', '');
    }
    $('answer').hidden = true;
    $('outside-note').hidden = true;
    if (score === undefined || (raw && (mean === undefined || sd === undefined))) {
      return drawCurve(null, '');
    }
    let hensachi = score;
    if (raw) {
      try {
        hensachi = dr.hensachiOfRaw(score, mean, sd);
      } catch (error) {
        if (!(error instanceof dr.DeviationRankError)) throw error;
        setError('sd', 'この標準偏差では偏差値が大きすぎて、数として扱えません');
        settle('sd');
        return drawCurve(null, '');
      }
    }
    const top = dr.topPercent(hensachi);
    const topText = dr.answerText(top);
    const hensachiText = raw ? dr.answerText(hensachi) : asRead(hensachi);
    $('hensachi').textContent = hensachiText;
    $('top-percent').textContent = topText;
    $('answer-rank').hidden = people === null;
    $('people-count').textContent = people === null ? '' : asRead(people);
    $('rank').textContent = people === null ? '' : String(dr.rankAmong(top, people));
    $('exact').textContent = dr.answerText(dr.exactTopPercent(hensachi));
    // Far from the middle the classic answer is the trapezoid rule's error,
    // not a percentage: said beside it.
    $('outside-note').hidden = hensachi >= 0 && hensachi <= 130;
    $('answer').hidden = false;
    drawCurve(hensachi, `偏差値 ${hensachiText}: 上から ${topText}%`);
  }

  function updateLookup() {
    $('lookup-answer').textContent = '';
    const read = readField('target');
    if (read.empty) return setError('target', '');
    if (read.value === undefined || read.value < 0 || read.value > 100) {
      return setError('target', read.error || '0 から 100 までの数を入れてください');
    }
    setError('target', '');
    const { hensachi, answer } = dr.lowestHensachiFor(read.value);
    const h = dr.answerText(hensachi);
    $('lookup-answer').textContent =
      `上から ${asRead(read.value)}% 以内に入るのは偏差値 ${h} から` +
      `（偏差値 ${h} は上から ${dr.answerText(answer)}%）`;
  }

  // Working backwards: the raw score for a target 偏差値, and the sd from a
  // score and its 偏差値, as --score-for and --sd-for answer them.
  function updateBackwards() {
    const all = (names) => names.map((name) => {
      const read = readField(name);
      setError(name, read.error || '');
      return read.value;
    });
    const [goal, goalMean, goalSd] = all(['goal-hensachi', 'goal-mean', 'goal-sd']);
    $('goal-answer').textContent = '';
    if (goalSd !== undefined && !dr.allowsSd(goalSd)) {
      setError('goal-sd', '0 より大きい数を入れてください');
    } else if (![goal, goalMean, goalSd].includes(undefined)) {
      try {
        const raw = dr.rawScoreFor(goal, goalMean, goalSd);
        $('goal-answer').textContent =
          `偏差値 ${asRead(goal)} に必要な点数は ${dr.answerText(raw)} 点です`;
      } catch (error) {
        if (!(error instanceof dr.DeviationRankError)) throw error;
        $('goal-answer').textContent = '必要な点数が大きすぎて、数として扱えません';
      }
    }
    const [score, mean, hensachi] = all(['given-score', 'given-mean', 'given-hensachi']);
    $('given-answer').textContent = '';
    if (![score, mean, hensachi].includes(undefined)) {
      try {
        const sd = dr.sdFor(score, mean, hensachi);
        $('given-answer').textContent = `標準偏差は ${dr.answerText(sd)} です`;
      } catch (error) {
        if (!(error instanceof dr.DeviationRankError)) throw error;
        $('given-answer').textContent = {
          ANY_VALUE: '偏差値 50 は平均点そのもので、どの標準偏差にも合います',
          NO_ANSWER: '0 より大きいどの標準偏差でも、その点数はその偏差値になりません',
        }[error.code] || '標準偏差が大きすぎて、数として扱えません';
      }
    }
  }

  // The standard normal curve from z = -4 to 4, the area above the score
  // shaded, and the answer written on it.
  const left = 10;
  const width = 380;
  const base = 180;
  const height = 150;
  const xOf = (z) => left + ((Math.max(-4, Math.min(4, z)) + 4) / 8) * width;
  const yOf = (z) => base - height * Math.exp(-z * z / 2);
  function drawCurve(hensachi, caption) {
    const points = [];
    for (let i = 0; i <= 160; ++i) {
      const z = -4 + i / 20;
      points.push(`${xOf(z).toFixed(1)},${yOf(z).toFixed(1)}`);
    }
    $('curve-line').setAttribute('d', 'M' + points.join(' L'));
    const label = $('curve-label');
    if (hensachi === null) {
      $('curve-area').setAttribute('d', '');
      $('curve-marker').setAttribute('visibility', 'hidden');
      label.textContent = '';
      label.removeAttribute('textLength');
      return;
    }
    const z = (hensachi - 50) / 10;
    const from = Math.max(-4, Math.min(4, z));
    const area = [`${xOf(from).toFixed(1)},${base}`];
    for (let t = from; t <= 4; t += 0.05) area.push(`${xOf(t).toFixed(1)},${yOf(t).toFixed(1)}`);
    area.push(`${xOf(4).toFixed(1)},${yOf(4).toFixed(1)}`, `${xOf(4).toFixed(1)},${base}`);
    $('curve-area').setAttribute('d', 'M' + area.join(' L') + ' Z');
    const marker = $('curve-marker');
    marker.setAttribute('x1', xOf(from).toFixed(1));
    marker.setAttribute('x2', xOf(from).toFixed(1));
    marker.setAttribute('visibility', 'visible');
    label.textContent = caption;
    // A very long score is squeezed into the picture's width.
    label.removeAttribute('textLength');
    if (label.getComputedTextLength() > width) {
      label.setAttribute('textLength', String(width));
      label.setAttribute('lengthAdjust', 'spacingAndGlyphs');
    }
  }

  function drawTicks() {
    const ticks = $('curve-ticks');
    for (let score = 20; score <= 80; score += 10) {
      const text = document.createElementNS('http://www.w3.org/2000/svg', 'text');
      text.setAttribute('x', xOf((score - 50) / 10).toFixed(1));
      text.setAttribute('y', '198');
      text.setAttribute('text-anchor', 'middle');
      text.textContent = String(score);
      ticks.appendChild(text);
    }
  }

  // The table of 偏差値 20 to 80 in steps of 5, as --table --exact gives it.
  function fillTable() {
    const body = document.querySelector('#table tbody');
    for (let score = 20; score <= 80; score += 5) {
      const row = document.createElement('tr');
      const cells = [String(score), dr.answerText(dr.topPercent(score)),
        dr.answerText(dr.exactTopPercent(score))];
      cells.forEach((cell, i) => {
        const element = document.createElement(i === 0 ? 'th' : 'td');
        if (i === 0) element.setAttribute('scope', 'row');
        element.textContent = cell;
        row.appendChild(element);
      });
      body.appendChild(row);
    }
  }

  // The inputs live in the address's fragment, so that it can be shared.
  function saveState() {
    const state = new URLSearchParams();
    state.set('mode', mode());
    for (const name of FIELDS) {
      const value = $(name).value.trim();
      if (value !== '') state.set(name, value);
    }
    history.replaceState(null, '', location.pathname + '#' + state.toString());
  }

  // The fragment's own keys; anything else in it, or a query string that a
  // messaging app added, is passed over and the defaults kept. A value
  // from an address is shown with its error at once.
  function loadState() {
    const state = new URLSearchParams(location.hash.slice(1));
    const known = [...state.keys()].filter((key) => key === 'mode' || FIELDS.includes(key));
    if (known.length === 0) return;
    for (const name of FIELDS) {
      $(name).value = state.has(name) ? state.get(name) : DEFAULTS[name];
      if (state.has(name)) settled.add(name);
    }
    const wanted = state.get('mode') === 'raw' ? 'raw' : 'score';
    document.querySelector(`input[name=mode][value=${wanted}]`).checked = true;
  }

  // The dialogue: the lines sent so far, and the console's screen, each
  // typed line shown where the program took it.
  let lines = [];
  function showDialogue() {
    const result = dr.dialogue(lines);
    const screen = $('console');
    screen.textContent = '';
    for (const piece of result.screen) {
      const span = document.createElement('span');
      span.className = piece.typed ? 'echo' : 'out';
      span.textContent = piece.text;
      screen.appendChild(span);
    }
    const ended = result.exitCode !== null;
    const hadFocus = document.activeElement === $('line');
    $('line').disabled = ended;
    $('send').disabled = ended;
    $('restart').hidden = !ended;
    screen.dataset.exitCode = ended ? String(result.exitCode) : '';
    screen.scrollTop = screen.scrollHeight;
    // The field just disabled would drop the focus to the page's top.
    if (ended && hadFocus) $('restart').focus();
  }

  $('dialogue').addEventListener('submit', (event) => {
    event.preventDefault();
    lines.push($('line').value);
    $('line').value = '';
    showDialogue();
  });
  $('restart').addEventListener('click', () => {
    lines = [];
    showDialogue();
    $('line').focus();
  });

  const update = () => {
    updateAnswer();
    updateLookup();
  };
  for (const name of FIELDS.concat(BACKWARDS)) {
    const field = $(name);
    field.addEventListener('input', () => {
      clearTimeout(timers[name]);
      timers[name] = setTimeout(() => settle(name), PAUSE_MS);
    });
    field.addEventListener('change', () => settle(name));
    field.addEventListener('blur', () => settle(name));
  }
  for (const form of [$('calculator'), $('lookup')]) {
    form.addEventListener('input', () => {
      update();
      saveState();
    });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      for (const name of FIELDS) settle(name);
    });
  }
  $('backwards').addEventListener('input', updateBackwards);
  $('backwards').addEventListener('submit', (event) => event.preventDefault());
  // An address pasted into the same tab changes only the fragment.
  window.addEventListener('hashchange', () => {
    loadState();
    update();
  });

  drawTicks();
  fillTable();
  loadState();
  update();
  updateBackwards();
  showDialogue();
  document.body.dataset.ready = 'true';
})();
