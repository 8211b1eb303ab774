// The class's worker, and the protocol the page speaks with it.
//
// The worker keeps the class read last as a handle of the programming
// interface (readClass) and answers requests, each with an id: "read" (a
// class's bytes and options; a workbook's sheets' names too), "rows" (a
// page of students in a sort's order, as the page shows them), "table" (the
// --class bytes, with or without --bom) and "workbook" (the same table as
// an .xlsx's bytes). An answer carries the request's id and either its result
// or the error the interface raised. The worker is made from the loaded
// module's own factory (its source, in a Blob), since a page opened from
// file:// can load no worker script; it says when its module is ready.
//
// The page's side, startClassWorker, turns each request into a promise
// that settles with the answer, or fails with a ClassWorkerFailure: the
// worker could not start, stopped, or did not answer in time.
'use strict';

// Runs inside the worker.
function deviationRankClassWorker() {
  let dr = null;
  let handle = null;
  createDeviationRank().then((module) => {
    dr = module.deviationRank;
    self.postMessage({ ready: true });
  }, (error) => self.postMessage({ ready: false, detail: String(error) }));

  // A mean or sd for people: the 2 decimals the program prints (63.67), or
  // its shortest text where those would show 0.00 for a value that is not 0.
  function forPeople(value) {
    if (value === null) return '—';
    const text = dr.answerText(value);
    return /^-?0\.00$/.test(text) && value !== 0 ? dr.shortestText(value) : text;
  }
  const asRead = (value) => (value === null ? '—' : dr.shortestText(value));

  const answers = {
    read({ bytes, options }) {
      if (handle) handle.close();
      handle = null;
      const zip = bytes[0] === 0x50 && bytes[1] === 0x4B && bytes[2] === 3 && bytes[3] === 4;
      const sheets = zip ? dr.workbookSheets(bytes) : [];
      handle = dr.readClass(bytes, options);
      return {
        sheets,
        sheet: handle.notes.find((note) => note.kind === 'sheet')?.subject ?? null,
        header: handle.header,
        separator: handle.separator,
        studentCount: handle.studentCount,
        subjects: handle.subjects.map((subject) => ({
          ...subject,
          shown: {
            mean: forPeople(subject.mean), sd: forPeople(subject.sd),
            lowest: asRead(subject.lowest), highest: asRead(subject.highest),
            median: asRead(subject.median),
          },
        })),
        notes: handle.notes.map((note) => note.japanese),
        summaryRows: handle.notes.filter((note) => note.kind === 'summary-row').length,
        scores: handle.subjects.map((_, s) => handle.scores(s).slice()),
      };
    },
    rows({ offset, count, sort }) {
      return {
        offset,
        count: handle.studentCount,
        rows: handle.rows(offset, count, sort).map((row) => ({
          index: row.index,
          cells: row.cells,
          results: row.results.map((r) => ({
            score: r.score,
            scoreText: r.score === null ? '' : dr.shortestText(r.score),
            hensachi: r.hensachi === null ? '' : dr.answerText(r.hensachi),
            top: r.topPercent === null ? '' : dr.answerText(r.topPercent),
            rank: r.rank === null ? '' : String(r.rank),
          })),
        })),
      };
    },
    table({ byteOrderMark }) {
      return { bytes: handle.tableText({ byteOrderMark }) };
    },
    workbook() {
      return { bytes: handle.workbook() };
    },
  };

  const buffers = (answer) => (answer.scores ? answer.scores.map((s) => s.buffer)
    : answer.bytes ? [answer.bytes.buffer] : []);
  self.onmessage = (event) => {
    const { id, type } = event.data;
    try {
      const answer = answers[type](event.data);
      self.postMessage({ id, answer }, buffers(answer));
    } catch (error) {
      self.postMessage({ id, error: { code: error.code || 'UNEXPECTED', japanese: error.japanese,
        subjectName: error.subjectName, message: String(error.message) } });
    }
  };
}

// Why the worker gave no answer: kind is 'start' (it could not start),
// 'stopped' (it failed while working), 'timeout' (no answer came in time)
// or 'refused' (the interface refused the request: error says why).
class ClassWorkerFailure extends Error {
  constructor(kind, detail, error = null) {
    super(`${kind}: ${detail}`);
    this.kind = kind;
    this.error = error;
  }
}

// Starts the worker from the module's factory; the times are bounds in
// milliseconds on its start and on each answer.
function startClassWorker(createDeviationRank, { startMs = 30000, answerMs = 60000 } = {}) {
  const waiting = new Map();  // id -> { resolve, reject, timer }
  let nextId = 0;
  let failed = null;
  let worker = null;
  let started = null;
  const ready = new Promise((resolve, reject) => { started = { resolve, reject }; });
  ready.catch(() => {});  // seen through ask
  const startTimer = setTimeout(
    () => fail(new ClassWorkerFailure('start', 'the worker did not say it was ready')), startMs);

  function fail(failure) {
    if (failed) return;
    failed = failure;
    clearTimeout(startTimer);
    started.reject(failure);
    for (const { reject, timer } of waiting.values()) {
      clearTimeout(timer);
      reject(failure);
    }
    waiting.clear();
    if (worker) worker.terminate();
  }

  let readyYet = false;
  try {
    const source = `var _scriptDir;\nvar createDeviationRank = ${createDeviationRank};\n` +
      `(${deviationRankClassWorker})();\n`;
    worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  } catch (error) {
    fail(new ClassWorkerFailure('start', String(error)));
    return { ready, ask: () => Promise.reject(failed) };
  }
  worker.onerror = (event) => {
    event.preventDefault();
    fail(new ClassWorkerFailure(readyYet ? 'stopped' : 'start', event.message || 'an error'));
  };
  worker.onmessageerror = () => fail(new ClassWorkerFailure('stopped', 'an unreadable answer'));
  worker.onmessage = (event) => {
    const data = event.data;
    if (data.ready !== undefined) {
      clearTimeout(startTimer);
      if (!data.ready) return fail(new ClassWorkerFailure('start', data.detail));
      readyYet = true;
      return started.resolve();
    }
    const request = waiting.get(data.id);
    if (!request) return undefined;
    waiting.delete(data.id);
    clearTimeout(request.timer);
    if (data.error) request.reject(new ClassWorkerFailure('refused', data.error.code, data.error));
    else request.resolve(data.answer);
    return undefined;
  };

  // A request; its buffers in transfer pass to the worker.
  async function ask(type, message = {}, transfer = []) {
    await ready;
    if (failed) throw failed;
    const id = ++nextId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        waiting.delete(id);
        reject(new ClassWorkerFailure('timeout', `no answer to ${type}`));
      }, answerMs);
      waiting.set(id, { resolve, reject, timer });
      worker.postMessage({ id, type, ...message }, transfer);
    });
  }
  return { ready, ask };
}
