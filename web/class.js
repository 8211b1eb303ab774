// The class on the page: a class's scores pasted, opened or typed in; each
// subject's statistics, every student's 偏差値, classic answer and rank, a
// histogram with the class's normal curve, and the results as the command
// line's --class writes them, to download.
//
// The work is done by the programming interface in a worker of its own, so
// that a class of 100,000 never stops the page: the worker keeps the class,
// sorts it, and hands the page the rows it shows, a page at a time. The
// worker is made from the loaded module's own factory (its source, as a
// Blob), since a page opened from file:// can load no worker script.
'use strict';

window.deviationRankReady = function (dr, createDeviationRank) {
  const $ = (id) => document.getElementById(id);
  const PAGE_ROWS = 200;  // rows shown at once
  const section = $('class-section');

  // ---- The worker ----------------------------------------------------------

  // Runs in the worker: reads a class, keeps it, and answers for rows.
  function classWorker() {
    let dr = null;
    const ready = createDeviationRank().then((module) => { dr = module.deviationRank; });
    let current = null;
    const orders = new Map();

    const compareText = new Intl.Collator('ja', { numeric: true }).compare;
    function read(message) {
      const analysed = dr.readClass(message.bytes, { ...message.options, byteOrderMark: true });
      const bom = analysed.table;
      const marked = message.bytes.length >= 3 && message.bytes[0] === 0xEF &&
        message.bytes[1] === 0xBB && message.bytes[2] === 0xBF;
      // Without --bom the output keeps the input's own mark and adds none.
      const plain = analysed.encoding === 'utf-8' && !marked ? bom.slice(3) : bom;
      const scores = analysed.subjects.map((subject, s) =>
        Float64Array.from(analysed.students, (student) =>
          student.results[s].score === null ? NaN : student.results[s].score));
      current = analysed;
      orders.clear();
      return {
        header: analysed.header, subjects: analysed.subjects, notes: analysed.notes,
        separator: analysed.separator, bom, plain, scores,
      };
    }
    // The students' order for a sort: by a column's cells (as numbers where
    // both are), or by a subject's score; blanks and missing scores last.
    function order(sort) {
      const key = JSON.stringify(sort);
      if (orders.has(key)) return orders.get(key);
      const students = current.students;
      const indices = Array.from(students, (_, i) => i);
      const sign = sort.descending ? -1 : 1;
      if (sort.subject !== undefined) {
        const score = (i) => students[i].results[sort.subject].score;
        indices.sort((a, b) => {
          const x = score(a);
          const y = score(b);
          if (x === null || y === null) return (x === null) - (y === null) || a - b;
          return sign * (x - y) || a - b;
        });
      } else if (sort.column !== undefined) {
        const cell = (i) => students[i].cells[sort.column] || '';
        indices.sort((a, b) => {
          const x = cell(a);
          const y = cell(b);
          if (x === '' || y === '') return (x === '') - (y === '') || a - b;
          return sign * compareText(x, y) || a - b;
        });
      }
      orders.set(key, indices);
      return indices;
    }
    function rows(message) {
      const indices = order(message.sort);
      const shown = indices.slice(message.offset, message.offset + message.limit);
      return {
        offset: message.offset, count: indices.length,
        rows: shown.map((i) => ({
          index: i,
          cells: current.students[i].cells,
          results: current.students[i].results.map((r) => ({
            score: r.score,
            hensachi: r.hensachi === null ? '' : dr.answerText(r.hensachi),
            top: r.topPercent === null ? '' : dr.answerText(r.topPercent),
            rank: r.rank === null ? '' : String(r.rank),
          })),
        })),
      };
    }
    self.onmessage = async (event) => {
      await ready;
      const message = event.data;
      try {
        const answer = message.type === 'read' ? read(message) : rows(message);
        const transfer = message.type === 'read'
          ? [answer.bom.buffer, answer.plain.buffer, ...answer.scores.map((s) => s.buffer)]
            .filter((buffer, i, all) => all.indexOf(buffer) === i)
          : [];
        self.postMessage({ id: message.id, ...answer }, transfer);
      } catch (error) {
        self.postMessage({ id: message.id, error: { code: error.code || 'UNEXPECTED',
          reason: error.reason, japanese: error.japanese,
          subjectName: error.subjectName, message: String(error.message) } });
      }
    };
  }

  const source = `var _scriptDir;\nvar createDeviationRank = ${createDeviationRank};\n` +
    `(${classWorker})();\n`;
  const worker = new Worker(URL.createObjectURL(new Blob([source],
    { type: 'text/javascript' })));
  let nextId = 0;
  const waiting = new Map();
  worker.onmessage = (event) => {
    const resolve = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    if (resolve) resolve(event.data);
  };
  function ask(message, transfer = []) {
    const id = ++nextId;
    return new Promise((resolve) => {
      waiting.set(id, resolve);
      worker.postMessage({ id, ...message }, transfer);
    });
  }

  // ---- The input -----------------------------------------------------------

  const encoder = new TextEncoder();
  let input = null;  // { bytes, name, kind }
  let chosen = null;  // the subjects chosen by the user, or null: found from the cells
  let known = null;   // the last class read
  let sort = { index: true };
  let offset = 0;
  let selected = null;  // a student's index
  let latest = 0;       // the newest read's number: an older answer is dropped

  function describeError(error) {
    if (error.code === 'TABLE_REFUSED') return error.japanese;
    if (error.code === 'UNKNOWN_SUBJECT') return `「${error.subjectName}」という列はありません`;
    return `読めませんでした（${error.code}）`;
  }

  function use(bytes, name, kind) {
    input = { bytes, name, kind };
    chosen = null;
    sort = { index: true };
    selected = null;
    selectedRow = null;
    $('class-source').textContent = kind === 'file' ? `ファイル「${name}」を使っています`
      : kind === 'grid' ? '表に入力したデータを使っています' : '貼り付けたデータを使っています';
    analyse();
  }

  async function analyse() {
    if (!input) return;
    const started = performance.now();
    const number = ++latest;
    const options = {
      sample: document.querySelector('input[name=class-divisor]:checked').value === 'sample',
      total: $('class-total').checked,
    };
    if (chosen) options.subjects = chosen;
    const bytes = input.bytes.slice();
    $('class-page-info').textContent = '計算しています…';
    section.setAttribute('aria-busy', 'true');
    const answer = await ask({ type: 'read', bytes, options }, [bytes.buffer]);
    if (number !== latest) return;
    if (answer.error) {
      section.removeAttribute('aria-busy');
      $('class-error').textContent = describeError(answer.error);
      $('class-results').hidden = true;
      $('class-page-info').textContent = '';
      return;
    }
    $('class-error').textContent = '';
    known = answer;
    offset = 0;
    showSubjects();
    showStatistics();
    showNotes();
    showChartChoices();
    await showRows();
    if (number !== latest) return;
    $('class-results').hidden = false;
    drawChart();
    section.removeAttribute('aria-busy');
    section.dataset.lastUpdateMs = String(performance.now() - started);
    section.dispatchEvent(new CustomEvent('classupdated'));
  }

  $('class-text').addEventListener('input', () => {
    const text = $('class-text').value;
    if (text.trim() === '') return;
    use(encoder.encode(text), '', 'text');
  });
  async function open(file) {
    use(new Uint8Array(await file.arrayBuffer()), file.name, 'file');
  }
  $('class-file').addEventListener('change', () => {
    if ($('class-file').files.length) open($('class-file').files[0]);
  });
  section.addEventListener('dragover', (event) => {
    event.preventDefault();
    section.classList.add('dropping');
  });
  section.addEventListener('dragleave', () => section.classList.remove('dropping'));
  section.addEventListener('drop', (event) => {
    event.preventDefault();
    section.classList.remove('dropping');
    if (event.dataTransfer.files.length) open(event.dataTransfer.files[0]);
  });

  // The small grid: a header row and a few students, read as tab-separated
  // text, a cell quoted where it holds a tab, a line break or a quote.
  const grid = [['名前', '国語', '数学'], ['', '', ''], ['', '', ''], ['', '', ''], ['', '', '']];
  function drawGrid() {
    const body = $('class-grid').querySelector('tbody');
    body.textContent = '';
    grid.forEach((row, r) => {
      const tr = document.createElement('tr');
      row.forEach((value, c) => {
        const cell = document.createElement('td');
        const field = document.createElement('input');
        field.value = value;
        field.setAttribute('aria-label', r === 0 ? `見出し ${c + 1} 列目` : `${r} 行目 ${c + 1} 列目`);
        field.addEventListener('input', () => {
          grid[r][c] = field.value;
          readGrid();
        });
        cell.appendChild(field);
        tr.appendChild(cell);
      });
      body.appendChild(tr);
    });
  }
  const quoted = (cell) => (/[\t\r\n"]/.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell);
  function readGrid() {
    const rows = grid.filter((row, r) => r === 0 || row.some((cell) => cell.trim() !== ''));
    use(encoder.encode(rows.map((row) => row.map(quoted).join('\t') + '\n').join('')), '',
      'grid');
  }
  $('grid-add-row').addEventListener('click', () => {
    grid.push(grid[0].map(() => ''));
    drawGrid();
  });
  $('grid-add-column').addEventListener('click', () => {
    grid.forEach((row, r) => row.push(r === 0 ? `科目${row.length}` : ''));
    drawGrid();
  });

  // ---- The options ---------------------------------------------------------

  function showSubjects() {
    const box = $('class-subjects');
    box.textContent = '';
    const subjectColumns = new Set(known.subjects.map((s) => s.column));
    known.header.forEach((name, column) => {
      const label = document.createElement('label');
      const box2 = document.createElement('input');
      box2.type = 'checkbox';
      box2.value = name;
      box2.checked = subjectColumns.has(column);
      box2.addEventListener('change', () => {
        const names = [...box.querySelectorAll('input:checked')].map((e) => e.value);
        chosen = names.length ? names : null;
        analyse();
      });
      label.append(box2, ` ${name}`);
      box.appendChild(label);
    });
  }
  for (const control of document.querySelectorAll('input[name=class-divisor], #class-total')) {
    control.addEventListener('change', analyse);
  }

  // ---- The statistics, the notes -------------------------------------------

  // A statistic as --summary writes it.
  const shown = (value) => (value === null ? '—' : dr.shortestText(value));
  function showStatistics() {
    const body = $('class-statistics').querySelector('tbody');
    body.textContent = '';
    for (const subject of known.subjects) {
      const row = document.createElement('tr');
      const some = (value) => (subject.count ? value : null);
      const cells = [subject.name, String(subject.count), shown(subject.mean), shown(subject.sd),
        shown(some(subject.lowest)), shown(some(subject.highest)), shown(some(subject.median)),
        String(subject.missing)];
      cells.forEach((text, i) => {
        const cell = document.createElement(i === 0 ? 'th' : 'td');
        if (i === 0) cell.setAttribute('scope', 'row');
        cell.textContent = text;
        row.appendChild(cell);
      });
      body.appendChild(row);
    }
  }

  function showNotes() {
    const list = $('class-notes');
    list.textContent = '';
    if (known.subjects.length === 0) {
      const item = document.createElement('li');
      item.textContent = '点数の列が見つかりませんでした。科目として扱う列に、上でチェックを入れてください';
      list.appendChild(item);
    }
    for (const note of known.notes.slice(0, 1000)) {
      const item = document.createElement('li');
      item.textContent = note.japanese;
      list.appendChild(item);
    }
    if (known.notes.length > 1000) {
      const item = document.createElement('li');
      item.textContent = `ほか ${known.notes.length - 1000} 件`;
      list.appendChild(item);
    }
    $('class-notes-box').hidden = list.childElementCount === 0;
  }

  // ---- The results table ---------------------------------------------------

  // The columns: the input's, each subject's followed by its 偏差値, 上位%
  // and 順位, and the total's at the end.
  function tableColumns() {
    const columns = [];
    const after = new Map();
    known.subjects.forEach((subject, s) => {
      if (subject.column !== null) after.set(subject.column, s);
    });
    const resultColumns = (s) => [
      { label: `${known.subjects[s].name} 偏差値`, subject: s, field: 'hensachi' },
      { label: `${known.subjects[s].name} 上位%`, subject: s, field: 'top' },
      { label: `${known.subjects[s].name} 順位`, subject: s, field: 'rank' },
    ];
    known.header.forEach((label, column) => {
      columns.push({ label, column });
      if (after.has(column)) columns.push(...resultColumns(after.get(column)));
    });
    known.subjects.forEach((subject, s) => {
      if (subject.column === null) {
        columns.push({ label: subject.name, subject: s, field: 'score' }, ...resultColumns(s));
      }
    });
    return columns;
  }

  function sortOf(column) {
    return column.column !== undefined ? { column: column.column } : { subject: column.subject };
  }
  const sameSort = (a, b) => a.column === b.column && a.subject === b.subject;

  let selectedRow = null;  // the selected student's row, as shown
  // The page of rows for the sort and offset; nothing where a newer reading
  // began meanwhile, whose rows the worker now holds.
  async function showRows() {
    const reading = latest;
    const answer = await ask({ type: 'rows', sort, offset, limit: PAGE_ROWS });
    if (reading !== latest) return;
    const columns = tableColumns();
    const head = $('class-table').querySelector('thead');
    head.textContent = '';
    const headRow = document.createElement('tr');
    for (const column of columns) {
      const th = document.createElement('th');
      th.setAttribute('scope', 'col');
      const own = sortOf(column);
      const active = !sort.index && sameSort(sort, own) && sort.field === column.field;
      // A subject's columns sort by its score; its ranks and answers read
      // the other way round from its scores and 偏差値.
      const inverse = column.field === 'rank' || column.field === 'top';
      th.setAttribute('aria-sort', active ? (sort.descending !== inverse ? 'descending'
        : 'ascending') : 'none');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = column.label;
      button.addEventListener('click', () => {
        // The best first at the first press of a subject's column; a
        // column of the input's in its order.
        const descending = active ? !sort.descending : own.subject !== undefined;
        sort = { ...own, field: column.field, descending };
        offset = 0;
        showRows().then(() => section.dispatchEvent(new CustomEvent('classupdated')));
      });
      th.appendChild(button);
      headRow.appendChild(th);
    }
    head.appendChild(headRow);
    const body = $('class-table').querySelector('tbody');
    body.textContent = '';
    for (const row of answer.rows) {
      if (row.index === selected) selectedRow = row;
      const tr = document.createElement('tr');
      tr.dataset.index = String(row.index);
      tr.tabIndex = 0;
      tr.setAttribute('aria-selected', row.index === selected ? 'true' : 'false');
      for (const column of columns) {
        const td = document.createElement('td');
        if (column.column !== undefined) td.textContent = row.cells[column.column] || '';
        else if (column.field === 'score') {
          const score = row.results[column.subject].score;
          td.textContent = score === null ? '' : dr.shortestText(score);
        } else td.textContent = row.results[column.subject][column.field];
        tr.appendChild(td);
      }
      const choose = () => select(row.index, row);
      tr.addEventListener('click', choose);
      tr.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          choose();
        }
      });
      body.appendChild(tr);
    }
    const last = Math.min(answer.offset + answer.rows.length, answer.count);
    $('class-page-info').textContent = answer.count > PAGE_ROWS
      ? `${answer.count} 人のうち ${answer.offset + 1}〜${last} 人目を表示しています`
      : `${answer.count} 人`;
    $('class-previous').hidden = $('class-next').hidden = answer.count <= PAGE_ROWS;
    $('class-previous').disabled = answer.offset === 0;
    $('class-next').disabled = last >= answer.count;
  }
  $('class-previous').addEventListener('click', () => {
    offset = Math.max(0, offset - PAGE_ROWS);
    showRows();
  });
  $('class-next').addEventListener('click', () => {
    offset += PAGE_ROWS;
    showRows();
  });

  function select(index, row) {
    selected = index;
    selectedRow = row;
    for (const tr of $('class-table').querySelectorAll('tbody tr')) {
      tr.setAttribute('aria-selected', tr.dataset.index === String(index) ? 'true' : 'false');
    }
    drawChart();
  }

  // ---- The histogram -------------------------------------------------------

  function showChartChoices() {
    const choice = $('class-chart-subject');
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
  $('class-chart-subject').addEventListener('change', drawChart);

  function drawChart() {
    const bars = $('class-bars');
    const ticks = $('class-ticks');
    bars.textContent = '';
    ticks.textContent = '';
    $('class-normal').setAttribute('d', '');
    $('class-marker').setAttribute('visibility', 'hidden');
    $('class-marker-label').textContent = '';
    const s = Number($('class-chart-subject').value);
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
      const bar = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
      bar.setAttribute('class', 'bar');
      bar.setAttribute('x', xOf(start + i * width).toFixed(1));
      bar.setAttribute('width', Math.max(plot / bins - 1, 0.5).toFixed(1));
      bar.setAttribute('y', yOf(count).toFixed(1));
      bar.setAttribute('height', (base - yOf(count)).toFixed(1));
      const title = document.createElementNS('http://www.w3.org/2000/svg', 'title');
      title.textContent = `${start + i * width} 〜 ${start + (i + 1) * width}: ${count} 人`;
      bar.appendChild(title);
      bars.appendChild(bar);
    });
    // The ticks at bins' left edges, the last one's label inside the picture.
    for (let i = 0; i < bins; i += Math.ceil(bins / 8)) {
      const text = document.createElementNS('http://www.w3.org/2000/svg', 'text');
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
      `${shown(subject.mean)}、標準偏差 ${shown(subject.sd)}`;
    if (selectedRow && selectedRow.results[s].score !== null) {
      const score = selectedRow.results[s].score;
      const marker = $('class-marker');
      marker.setAttribute('x1', xOf(score).toFixed(1));
      marker.setAttribute('x2', xOf(score).toFixed(1));
      marker.setAttribute('visibility', 'visible');
      // The student's name: the first cell that is not a number.
      const name = selectedRow.cells.find((cell) => cell.trim() !== '' &&
        Number.isNaN(Number(cell))) || selectedRow.cells[0] || '';
      const hensachi = selectedRow.results[s].hensachi;
      $('class-marker-label').textContent = `${name}: ${dr.shortestText(score)} 点` +
        (hensachi ? `、偏差値 ${hensachi}` : '');
    }
  }

  // ---- Downloads -----------------------------------------------------------

  function download(bytes) {
    const base = input.kind === 'file' ? input.name.replace(/\.[^.]*$/, '') : 'クラス';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
    link.download = `${base}-偏差値.${known.separator === 'tab' ? 'tsv' : 'csv'}`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  $('class-download-bom').addEventListener('click', () => download(known.bom));
  $('class-download-plain').addEventListener('click', () => download(known.plain));

  drawGrid();
  document.body.dataset.ready = 'true';
};
