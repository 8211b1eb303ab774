// The class's tables: each subject's statistics, the notes, and the results
// of every student, a page of rows at a time in the order a header's button
// chose, each row choosable by click or keyboard. The rows come from the
// worker (class-worker.js) already as the page shows them.
'use strict';

// The statistics of each subject: its mean and sd for people, its lowest,
// highest and median as read.
function showClassStatistics(known) {
  const body = document.getElementById('class-statistics').querySelector('tbody');
  body.textContent = '';
  for (const subject of known.subjects) {
    const row = document.createElement('tr');
    const cells = [subject.name, String(subject.count), subject.shown.mean, subject.shown.sd,
      subject.shown.lowest, subject.shown.highest, subject.shown.median, String(subject.missing)];
    cells.forEach((text, i) => {
      const cell = document.createElement(i === 0 ? 'th' : 'td');
      if (i === 0) cell.setAttribute('scope', 'row');
      cell.textContent = text;
      row.appendChild(cell);
    });
    body.appendChild(row);
  }
}

// The notes, as the interface words them in Japanese; the first 1,000.
function showClassNotes(known) {
  const SHOWN = 1000;
  const list = document.getElementById('class-notes');
  list.textContent = '';
  const add = (text) => {
    const item = document.createElement('li');
    item.textContent = text;
    list.appendChild(item);
  };
  if (known.subjects.length === 0) {
    add('点数の列が見つかりませんでした。科目として扱う列に、上でチェックを入れてください');
  }
  known.notes.slice(0, SHOWN).forEach(add);
  if (known.notes.length > SHOWN) add(`ほか ${known.notes.length - SHOWN} 件`);
  document.getElementById('class-notes-box').hidden = list.childElementCount === 0;
}

// The results table. ask is the worker's; chosen(index, row) is told of the
// student chosen. show() draws the page of rows for the current sort and
// offset, and answers false where a newer class came meanwhile.
function classResultsTable(ask, chosen) {
  const $ = (id) => document.getElementById(id);
  const PAGE_ROWS = 200;  // rows shown at once
  let known = null;
  let sort = null;  // the table's order
  let field = null;  // the column whose button chose the sort
  let offset = 0;
  let selected = null;  // a student's index
  let generation = 0;

  // The columns: the input's, each subject's followed by its 偏差値, 上位%
  // and 順位 (named as the interface names them), and the total's last.
  function columns() {
    const out = [];
    const after = new Map();
    known.subjects.forEach((subject, s) => {
      if (subject.column !== null) after.set(subject.column, s);
    });
    const results = (s) => [
      { label: known.subjects[s].columnNames.hensachi, subject: s, field: 'hensachi' },
      { label: known.subjects[s].columnNames.topPercent, subject: s, field: 'top' },
      { label: known.subjects[s].columnNames.rank, subject: s, field: 'rank' },
    ];
    known.header.forEach((label, column) => {
      out.push({ label, column });
      if (after.has(column)) out.push(...results(after.get(column)));
    });
    known.subjects.forEach((subject, s) => {
      if (subject.column === null) {
        out.push({ label: subject.name, subject: s, field: 'scoreText' }, ...results(s));
      }
    });
    return out;
  }
  const sortOf = (column) => (column.column !== undefined ? { column: column.column }
    : { subject: column.subject });

  function header(list, onSort) {
    const head = $('class-table').querySelector('thead');
    head.textContent = '';
    const row = document.createElement('tr');
    for (const column of list) {
      const th = document.createElement('th');
      th.setAttribute('scope', 'col');
      const own = sortOf(column);
      const active = sort !== null && sort.column === own.column && sort.subject === own.subject &&
        field === column.field;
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
        sort = { ...own, descending };
        field = column.field;
        offset = 0;
        onSort();
      });
      th.appendChild(button);
      row.appendChild(th);
    }
    head.appendChild(row);
  }

  function body(list, rows) {
    const tbody = $('class-table').querySelector('tbody');
    tbody.textContent = '';
    for (const row of rows) {
      const tr = document.createElement('tr');
      tr.dataset.index = String(row.index);
      tr.tabIndex = 0;
      tr.setAttribute('aria-selected', row.index === selected ? 'true' : 'false');
      for (const column of list) {
        const td = document.createElement('td');
        td.textContent = column.column !== undefined ? row.cells[column.column] || ''
          : row.results[column.subject][column.field];
        tr.appendChild(td);
      }
      const choose = () => {
        selected = row.index;
        for (const other of tbody.querySelectorAll('tr')) {
          other.setAttribute('aria-selected', other === tr ? 'true' : 'false');
        }
        chosen(row.index, row);
      };
      tr.addEventListener('click', choose);
      tr.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          choose();
        }
      });
      tbody.appendChild(tr);
      if (row.index === selected) chosen(row.index, row);
    }
  }

  function pager(answer) {
    const last = Math.min(answer.offset + answer.rows.length, answer.count);
    // Rows that summarise the class are rows, not students.
    const summaries = known.summaryRows;
    const unit = summaries ? '行' : '人';
    const total = summaries
      ? `${answer.count} 行（生徒 ${answer.count - summaries} 人、集計の行 ${summaries}）`
      : `${answer.count} 人`;
    $('class-page-info').textContent = answer.count > PAGE_ROWS
      ? `${total}のうち ${answer.offset + 1}〜${last} ${unit}目を表示しています`
      : total;
    $('class-previous').hidden = $('class-next').hidden = answer.count <= PAGE_ROWS;
    $('class-previous').disabled = answer.offset === 0;
    $('class-next').disabled = last >= answer.count;
  }

  async function show() {
    const mine = generation;
    const answer = await ask('rows', { offset, count: PAGE_ROWS, sort });
    if (mine !== generation) return false;
    const list = columns();
    header(list, () => show().then((shown) => shown && table.onShown()));
    body(list, answer.rows);
    pager(answer);
    return true;
  }

  $('class-previous').addEventListener('click', () => {
    offset = Math.max(0, offset - PAGE_ROWS);
    show();
  });
  $('class-next').addEventListener('click', () => {
    offset += PAGE_ROWS;
    show();
  });

  const table = {
    onShown: () => {},
    // A new class: its first page in the table's order; a new subject or
    // option keeps nothing of the old order or choice.
    reset(next, keepChoice) {
      generation += 1;
      known = next;
      offset = 0;
      const stale = sort !== null && (sort.subject >= next.subjects.length ||
        sort.column >= next.header.length);
      if (!keepChoice || stale) {
        sort = null;
        field = null;
        selected = null;
      }
    },
    show,
  };
  return table;
}
