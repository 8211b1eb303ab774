// The class on the page: a class's scores pasted, opened or typed in; each
// subject's statistics, every student's 偏差値, classic answer and rank, a
// histogram with the class's normal curve, and the results as the command
// line's --class writes them, to download.
//
// This file holds the section's state and ties its parts together: the
// input (class-input.js), the worker that reads and keeps the class
// (class-worker.js), the tables (class-table.js) and the histogram
// (class-histogram.js). The work is done by the programming interface in the
// worker, so that a class of 100,000 never stops the page. Like the rest of
// the page it meets the program only through the interface: the module's
// factory, createDeviationRank.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const section = $('class-section');

  // What a user is told where the worker gives no answer.
  const FAILURES = {
    start: '計算の準備ができませんでした（このブラウザーでは計算用のワーカーを起動できません）。' +
      'ページを読み込み直すか、別のブラウザーで開いてください。',
    stopped: '計算が途中で止まりました。ページを読み込み直してください。',
    timeout: '計算の答えが返ってきません。ページを読み込み直してください。',
  };
  function describe(failure) {
    if (!(failure instanceof ClassWorkerFailure)) throw failure;
    if (failure.kind !== 'refused') return FAILURES[failure.kind];
    const error = failure.error;
    if (error.code === 'TABLE_REFUSED') return error.japanese;
    if (error.code === 'UNKNOWN_SUBJECT') return `「${error.subjectName}」という列はありません`;
    return `読めませんでした（${error.code}）`;
  }

  // The state: the input, the subjects the user chose (null: found from the
  // cells), the class last read, its newest reading's number (an older
  // answer is dropped), and the chosen student's row.
  const state = { input: null, chosen: null, sheet: null, known: null, latest: 0, student: null };

  const worker = startClassWorker(createDeviationRank);
  const table = classResultsTable(worker.ask, (index, row) => {
    state.student = row;
    redraw();
  });
  table.onShown = () => section.dispatchEvent(new CustomEvent('classupdated'));
  const redraw = () =>
    drawHistogram(state.known, Number($('class-chart-subject').value), state.student);

  function fail(failure) {
    section.removeAttribute('aria-busy');
    $('class-error').textContent = describe(failure);
    $('class-results').hidden = true;
    $('class-page-info').textContent = '';
  }
  worker.ready.catch(fail);

  // Reads the input with the options; keepChoice keeps the sort and the
  // chosen student, as a change of option does.
  async function analyse(keepChoice) {
    if (!state.input) return;
    const started = performance.now();
    const number = ++state.latest;
    const options = {
      sample: document.querySelector('input[name=class-divisor]:checked').value === 'sample',
      total: $('class-total').checked,
      keepRows: $('class-keep-rows').checked,
    };
    if (state.chosen) options.subjects = state.chosen;
    if (state.sheet !== null) options.sheet = state.sheet;
    const bytes = state.input.bytes.slice();
    $('class-page-info').textContent = '計算しています…';
    section.setAttribute('aria-busy', 'true');
    let known;
    try {
      known = await worker.ask('read', { bytes, options }, [bytes.buffer]);
    } catch (failure) {
      if (number === state.latest) fail(failure);
      return;
    }
    if (number !== state.latest) return;
    $('class-error').textContent = '';
    state.known = known;
    if (!keepChoice) state.student = null;
    table.reset(known, keepChoice);
    showSheets(known);
    showSubjects();
    showClassStatistics(known);
    showClassNotes(known);
    showHistogramChoices(known);
    try {
      if (!(await table.show())) return;
    } catch (failure) {
      fail(failure);
      return;
    }
    $('class-results').hidden = false;
    redraw();
    section.removeAttribute('aria-busy');
    section.dataset.lastUpdateMs = String(performance.now() - started);
    section.dispatchEvent(new CustomEvent('classupdated'));
  }

  watchClassInput(section, (bytes, name, kind) => {
    state.input = { bytes, name, kind };
    state.chosen = null;
    state.sheet = null;
    $('class-source').textContent = kind === 'file' ? `ファイル「${name}」を使っています`
      : kind === 'grid' ? '表に入力したデータを使っています' : '貼り付けたデータを使っています';
    analyse(false);
  });

  // A workbook's sheets, the one read chosen; another is read when chosen.
  function showSheets(known) {
    const select = $('class-sheet');
    select.textContent = '';
    known.sheets.forEach((name, k) => {
      const option = document.createElement('option');
      option.value = String(k + 1);
      option.textContent = name;
      option.selected = k + 1 === known.sheet;
      select.appendChild(option);
    });
    $('class-sheet-box').hidden = known.sheets.length < 2;
  }
  $('class-sheet').addEventListener('change', () => {
    state.sheet = $('class-sheet').value;
    state.chosen = null;
    analyse(false);
  });

  // The options: which columns are subjects, the divisor, the total, and
  // whether rows that summarise the class count as students.
  function showSubjects() {
    const box = $('class-subjects');
    box.textContent = '';
    const subjectColumns = new Set(state.known.subjects.map((s) => s.column));
    state.known.header.forEach((name, column) => {
      const label = document.createElement('label');
      const check = document.createElement('input');
      check.type = 'checkbox';
      check.value = name;
      check.checked = subjectColumns.has(column);
      check.addEventListener('change', () => {
        const names = [...box.querySelectorAll('input:checked')].map((e) => e.value);
        state.chosen = names.length ? names : null;
        analyse(true);
      });
      label.append(check, ` ${name}`);
      box.appendChild(label);
    });
  }
  const options = 'input[name=class-divisor], #class-total, #class-keep-rows';
  for (const control of document.querySelectorAll(options)) {
    control.addEventListener('change', () => analyse(true));
  }
  $('class-chart-subject').addEventListener('change', redraw);

  // The downloads: the bytes of --class --bom, or of --class (the input's
  // own form), or of --class --output results.xlsx, made by the interface
  // when asked for.
  async function download(request, options, extension, type) {
    let answer;
    try {
      answer = await worker.ask(request, options);
    } catch (failure) {
      fail(failure);
      return;
    }
    const input = state.input;
    const base = input.kind === 'file' ? input.name.replace(/\.[^.]*$/, '') : 'クラス';
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([answer.bytes], { type }));
    link.download = `${base}-偏差値.${extension}`;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  const textExtension = () => (state.known.separator === 'tab' ? 'tsv' : 'csv');
  $('class-download-workbook').addEventListener('click', () => download('workbook', {}, 'xlsx',
    'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'));
  $('class-download-bom').addEventListener('click',
    () => download('table', { byteOrderMark: true }, textExtension(), 'text/csv'));
  $('class-download-plain').addEventListener('click',
    () => download('table', { byteOrderMark: false }, textExtension(), 'text/csv'));
})();
