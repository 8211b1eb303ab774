// The page: every answer comes from the program itself, run as a WebAssembly
// module (deviation-rank.js) with the arguments and input its command line
// would take. The calculator asks --batch, --top and --table, so that it
// answers exactly as the command line does; the dialogue runs the program as
// a console would, again on all the lines typed so far each time a line is
// sent. Nothing leaves the page.
'use strict';

(async function () {
  const program = await createDeviationRank();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8');
  const WAITING_FOR_INPUT = -1;
  const PROMPT = '偏差値（0 を入れると終わります）? ';

  // Runs the program; returns its exit code (or WAITING_FOR_INPUT) and what it
  // wrote, decoded.
  function run(args, input, console) {
    const argumentBytes = encoder.encode(args.map((a) => a + '\0').join('') + '\0');
    const inputBytes = encoder.encode(input);
    const argumentsAt = program._malloc(argumentBytes.length);
    const inputAt = program._malloc(Math.max(inputBytes.length, 1));
    program.HEAPU8.set(argumentBytes, argumentsAt);
    program.HEAPU8.set(inputBytes, inputAt);
    const code = program._dr_run(argumentsAt, inputAt, inputBytes.length, console ? 1 : 0);
    program._free(argumentsAt);
    program._free(inputAt);
    const text = (at, size) => decoder.decode(program.HEAPU8.slice(at, at + size));
    return {
      code,
      out: text(program._dr_output(), program._dr_output_size()),
      err: text(program._dr_error(), program._dr_error_size()),
    };
  }

  const $ = (id) => document.getElementById(id);
  const fields = ['score', 'mean', 'sd', 'people', 'target'];
  const mode = () => document.querySelector('input[name=mode]:checked').value;

  // The program's messages, said for the field they concern.
  const MESSAGES = [
    [/^--sd must be above 0/, 'sd', '0 より大きい数を入れてください'],
    [/^--sd takes a number/, 'sd', '数値を入れてください'],
    [/^--mean takes a number/, 'mean', '数値を入れてください'],
    [/^--people/, 'people', '1 以上の整数を入れてください'],
    [/^--top takes a percentage/, 'target', '0 から 100 までの数を入れてください'],
    [/^--top takes a number/, 'target', '数値を入れてください'],
    [/not a number|unknown option/, 'score', '数値ではありません'],
    [/too large|infinite/, 'score', '大きすぎます'],
  ];
  function showError(message) {
    for (const [pattern, field, text] of MESSAGES) {
      if (pattern.test(message)) {
        $(field + '-error').textContent = text;
        return field;
      }
    }
    return null;
  }

  function clearErrors(names) {
    for (const name of names) $(name + '-error').textContent = '';
  }

  // The error of a field left empty where it is needed.
  function required(name, text) {
    if ($(name).value.trim() !== '') return true;
    $(name + '-error').textContent = text;
    return false;
  }

  function updateAnswer() {
    clearErrors(['score', 'mean', 'sd', 'people']);
    const raw = mode() === 'raw';
    document.body.classList.toggle('raw', raw);
    $('score-label').textContent = raw ? '素点' : '偏差値';
    const people = $('people').value.trim();
    const args = ['--batch', '--exact'];
    let complete = required('score', raw ? '素点を入れてください' : '偏差値を入れてください');
    if (raw) {
      complete = required('mean', '平均点を入れてください') && complete;
      complete = required('sd', '標準偏差を入れてください') && complete;
      args.push('--mean', $('mean').value.trim(), '--sd', $('sd').value.trim());
    }
    if (people !== '') args.push('--people', people);
    $('answer').hidden = true;
    if (!complete) return drawCurve(null, '');
    const result = run(args.concat([$('score').value.trim()]), '', false);
    if (result.code !== 0) {
      for (const line of result.err.split('\n')) {
        showError(line.replace(/^deviation-rank: (argument 1: )?/, ''));
      }
      return drawCurve(null, '');
    }
    // score [hensachi] top_percent [rank] exact
    const columns = result.out.trim().split('\t');
    const hensachi = raw ? columns[1] : columns[0];
    const top = columns[raw ? 2 : 1];
    $('hensachi').textContent = hensachi;
    $('top-percent').textContent = top;
    $('answer-rank').hidden = people === '';
    $('people-count').textContent = people;
    $('rank').textContent = people === '' ? '' : columns[columns.length - 2];
    $('exact').textContent = columns[columns.length - 1];
    $('answer').hidden = false;
    drawCurve(hensachi, top);
  }

  function updateLookup() {
    clearErrors(['target']);
    $('lookup-answer').textContent = '';
    const target = $('target').value.trim();
    if (target === '') return;
    const result = run(['--top', target], '', false);
    if (result.code !== 0) {
      showError(result.err.replace(/^deviation-rank: /, ''));
      return;
    }
    const [hensachi, top] = result.out.trim().split('\t');
    $('lookup-answer').textContent =
      `上から ${target}% 以内に入るのは偏差値 ${hensachi} から（偏差値 ${hensachi} は上から ${top}%）`;
  }

  // The standard normal curve from z = -4 to 4, the area above the score
  // shaded, and the answer written on it.
  const left = 10;
  const width = 380;
  const base = 180;
  const height = 150;
  const xOf = (z) => left + ((Math.max(-4, Math.min(4, z)) + 4) / 8) * width;
  const yOf = (z) => base - height * Math.exp(-z * z / 2);
  // hensachi and top are the program's texts, or hensachi is null.
  function drawCurve(hensachi, top) {
    const points = [];
    for (let i = 0; i <= 160; ++i) {
      const z = -4 + i / 20;
      points.push(`${xOf(z).toFixed(1)},${yOf(z).toFixed(1)}`);
    }
    $('curve-line').setAttribute('d', 'M' + points.join(' L'));
    if (hensachi === null || !Number.isFinite(Number(hensachi))) {
      $('curve-area').setAttribute('d', '');
      $('curve-marker').setAttribute('visibility', 'hidden');
      $('curve-label').textContent = '';
      $('curve-label').removeAttribute('textLength');
      return;
    }
    const z = (Number(hensachi) - 50) / 10;
    const from = Math.max(-4, Math.min(4, z));
    const area = [`${xOf(from).toFixed(1)},${base}`];
    for (let t = from; t <= 4; t += 0.05) area.push(`${xOf(t).toFixed(1)},${yOf(t).toFixed(1)}`);
    area.push(`${xOf(4).toFixed(1)},${yOf(4).toFixed(1)}`, `${xOf(4).toFixed(1)},${base}`);
    $('curve-area').setAttribute('d', 'M' + area.join(' L') + ' Z');
    const marker = $('curve-marker');
    marker.setAttribute('x1', xOf(from).toFixed(1));
    marker.setAttribute('x2', xOf(from).toFixed(1));
    marker.setAttribute('visibility', 'visible');
    const label = $('curve-label');
    label.textContent = `偏差値 ${hensachi}: 上から ${top}%`;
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

  function fillTable() {
    const result = run(['--table', '--exact'], '', false);
    const body = document.querySelector('#table tbody');
    for (const line of result.out.trim().split('\n')) {
      const row = document.createElement('tr');
      line.split('\t').forEach((cell, i) => {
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
    for (const name of fields) {
      const value = $(name).value.trim();
      if (value !== '') state.set(name, value);
    }
    history.replaceState(null, '', '#' + state.toString());
  }

  function loadState() {
    const state = new URLSearchParams(location.hash.slice(1) || location.search.slice(1));
    if (![...state.keys()].length) return;
    for (const name of fields) $(name).value = state.get(name) || '';
    const wanted = state.get('mode') === 'raw' ? 'raw' : 'score';
    document.querySelector(`input[name=mode][value=${wanted}]`).checked = true;
  }

  // The dialogue: the lines sent so far, and the console's text with what
  // was typed shown after each prompt (as a terminal echoes it), apart from
  // the program's own text.
  let lines = [];
  function showDialogue() {
    const input = lines.map((line) => line + '\n').join('');
    const result = run(['--utf-8'], input, true);
    const screen = $('console');
    screen.textContent = '';
    const append = (text, kind) => {
      const span = document.createElement('span');
      span.className = kind;
      span.textContent = text;
      screen.appendChild(span);
    };
    // Each prompt's read takes the lines up to the first that is not blank.
    let rest = result.out;
    let next = 0;
    for (let at = rest.indexOf(PROMPT); at >= 0; at = rest.indexOf(PROMPT)) {
      append(rest.slice(0, at + PROMPT.length), 'out');
      rest = rest.slice(at + PROMPT.length);
      let typed = '';
      while (next < lines.length) {
        typed += lines[next] + '\n';
        if (lines[next++].trim() !== '') break;
      }
      if (typed !== '') append(typed, 'echo');
    }
    append(rest, 'out');
    const ended = result.code !== WAITING_FOR_INPUT;
    $('line').disabled = ended;
    $('dialogue').querySelector('button').disabled = ended;
    $('restart').hidden = !ended;
    screen.dataset.exitCode = ended ? String(result.code) : '';
    screen.scrollTop = screen.scrollHeight;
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

  const onInput = () => {
    updateAnswer();
    updateLookup();
    saveState();
  };
  // An address pasted into the same tab changes only the fragment.
  window.addEventListener('hashchange', () => {
    loadState();
    updateAnswer();
    updateLookup();
  });
  $('calculator').addEventListener('input', onInput);
  $('lookup').addEventListener('input', onInput);
  for (const form of [$('calculator'), $('lookup')]) {
    form.addEventListener('submit', (event) => event.preventDefault());
  }

  drawTicks();
  fillTable();
  loadState();
  updateAnswer();
  updateLookup();
  showDialogue();
  document.body.dataset.ready = 'true';
})();
