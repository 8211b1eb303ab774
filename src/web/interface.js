// The programming interface in JavaScript: deviation_rank.h's functions on
// the WebAssembly module, with JavaScript values in and out and a
// DeviationRankError (a code and its fields) for a refusal. Added to the
// module's factory (emcc --post-js), so that the page's script and the npm
// package's ES module share it: the module's `deviationRank`.
//
// The offsets below are those of the C structures in wasm32; web_entry.cpp
// checks each against offsetof when the module is built.

/* global Module, HEAPU8, HEAP32, HEAPU32, HEAPF64 */
(function () {
  'use strict';

  const STATUS = ['OK', 'NOT_A_NUMBER', 'TOO_LARGE', 'NOT_FINITE', 'OUT_OF_DOMAIN', 'NO_ANSWER',
    'TABLE_REFUSED', 'UNKNOWN_SUBJECT', 'NO_MEMORY', 'BAD_ARGUMENT', 'INTERNAL', 'ANY_VALUE'];
  const TABLE_REFUSED = STATUS.indexOf('TABLE_REFUSED');
  const UNKNOWN_SUBJECT = STATUS.indexOf('UNKNOWN_SUBJECT');
  const TABLE_REASON = [null, 'EMPTY', 'HEADER_ONLY', 'UNTERMINATED_QUOTE', 'TOO_MANY_CELLS',
    'BAD_BYTES', 'NUL_BYTE', 'CELL_TOO_LONG', 'TOO_MANY_COLUMNS', 'TOO_LARGE',
    'DUPLICATE_HEADER', 'TOO_SPARSE', 'NO_HEADER', 'NO_HEADER_LINE', 'BAD_UTF16', 'WORKBOOK', 'HEADER_TOO_LONG'];
  const SEPARATOR = { comma: 1, tab: 2 };
  const ENCODING = { 'utf-8': 1, 'shift-jis': 2 };
  const TEXT_SIZE = 48;  // dr_text: bytes[48], then size
  const SUBJECT = { size: 64, name: 0, column: 4, count: 8, missing: 12, mean: 16, sd: 24,
    lowest: 32, highest: 40, median: 48, hasSd: 56, hasHensachi: 60 };
  const RESULT = { size: 48, present: 0, score: 8, scored: 16, hensachi: 24, topPercent: 32,
    rank: 40 };
  const NOTE = { size: 32, kind: 0, subject: 4, line: 8, cell: 16, text: 24, textSize: 28 };
  const CLASS_ERROR = { size: 352, reason: 0, line: 8, cell: 16, character: 24, subject: 32,
    name: 36, alsoCell: 88, why: 96 };
  const ENGLISH = 0;
  const JAPANESE = 1;
  const OUTPUT = { size: 24, byteOrderMark: 0, people: 8, exact: 16 };
  const OPTIONS = { size: 40, separator: 0, encoding: 4, sample: 8, total: 12, subjects: 16,
    subjectCount: 20, keepRows: 24, headerFirst: 28, headerLast: 32, sheet: 36 };
  const NOTE_KIND = [null, 'missing-score', 'no-hensachi', 'summary-row', 'above-header',
    'joined-header', 'sheet', 'formula'];
  const TOTAL_COLUMN = 0xFFFFFFFF;
  const WAITING_FOR_INPUT = -1;

  // A refusal: code is the status's name ('NOT_A_NUMBER', 'TABLE_REFUSED',
  // ...), with the fields that say where (reason, line, cell, character,
  // name, subject); a refused table's also says it in English (the message)
  // and in Japanese.
  class DeviationRankError extends Error {
    constructor(code, fields) {
      super(fields && fields.english ? fields.english
        : fields && fields.reason ? `${code}: ${fields.reason}` : code);
      this.name = 'DeviationRankError';
      this.code = code;
      Object.assign(this, fields);
    }
  }

  const encoder = new TextEncoder();
  const utf8 = new TextDecoder('utf-8');
  let shiftJis = null;  // made at the first Shift-JIS table
  const decode = (bytes, encoding) => {
    if (encoding !== 'shift-jis') return utf8.decode(bytes);
    shiftJis = shiftJis || new TextDecoder('shift_jis');
    return shiftJis.decode(bytes);
  };

  // Memory for one call: blocks taken with alloc, all given back at the end.
  function withMemory(work) {
    const blocks = [];
    const alloc = (size) => {
      const at = Module._malloc(Math.max(size, 1));
      if (at === 0) throw new DeviationRankError('NO_MEMORY');
      blocks.push(at);
      return at;
    };
    try {
      return work(alloc);
    } finally {
      for (const at of blocks) Module._free(at);
    }
  }
  const bytesAt = (alloc, bytes) => {
    const at = alloc(bytes.length);
    HEAPU8.set(bytes, at);
    return at;
  };
  const check = (status, fields) => {
    if (status !== 0) throw new DeviationRankError(STATUS[status] || 'UNKNOWN', fields);
  };
  const number = (value, name) => {
    if (typeof value !== 'number') {
      throw new TypeError(`${name} must be a number, not ${typeof value}`);
    }
    return value;
  };
  const f64 = (at) => HEAPF64[at >> 3];
  const i64 = (at) => HEAPU32[at >> 2] + HEAP32[(at >> 2) + 1] * 2 ** 32;

  // One double result of fn(...args, out).
  function oneDouble(fn, args) {
    return withMemory((alloc) => {
      const out = alloc(8);
      check(fn(...args, out));
      return f64(out);
    });
  }

  function readNumber(text) {
    if (typeof text !== 'string') throw new TypeError('text must be a string');
    return withMemory((alloc) => {
      const bytes = encoder.encode(text);
      const out = alloc(8);
      check(Module._dr_read_number(bytesAt(alloc, bytes), bytes.length, out));
      return f64(out);
    });
  }

  // The dr_text that fn(value, out) writes.
  function textOf(fn, value) {
    number(value, 'value');
    return withMemory((alloc) => {
      const out = alloc(TEXT_SIZE + 4);
      check(fn(value, out));
      return utf8.decode(HEAPU8.subarray(out, out + HEAPU32[(out + TEXT_SIZE) >> 2]));
    });
  }

  // The calculator's rules on an sd and on people, as a form asks them.
  const allows = (status) => status === 0;
  const allowsSd = (sd) => allows(Module._dr_check_sd(number(sd, 'sd')));
  const allowsPeople = (people) => allows(Module._dr_check_people(number(people, 'people')));

  function rankAmong(percent, people) {
    number(percent, 'percent');
    if (!allowsPeople(people)) throw new DeviationRankError('OUT_OF_DOMAIN', { argument: 'people' });
    return withMemory((alloc) => {
      const out = alloc(8);
      check(Module._dr_rank_among(percent, BigInt(people), out));
      return i64(out);
    });
  }

  function lowestHensachiFor(percent) {
    number(percent, 'percent');
    return withMemory((alloc) => {
      const hensachi = alloc(8);
      const answer = alloc(8);
      check(Module._dr_lowest_hensachi_for(percent, hensachi, answer));
      return { hensachi: f64(hensachi), answer: f64(answer) };
    });
  }

  // A class read: a handle on the class the module keeps, until close().
  // What is small comes at once (the header, the subjects' statistics, the
  // notes, the result columns' names); a student's cells and results only
  // for the rows asked for, and the table and summary texts only on
  // request, so that 100,000 students cost no object a cell.
  function readClass(input, options = {}) {
    const bytes = typeof input === 'string' ? encoder.encode(input) : input;
    if (!(bytes instanceof Uint8Array)) throw new TypeError('input must be a string or a Uint8Array');
    const subjects = options.subjects || [];
    const analysed = withMemory((alloc) => {
      const given = alloc(OPTIONS.size);
      HEAPU8.fill(0, given, given + OPTIONS.size);
      HEAP32[(given + OPTIONS.separator) >> 2] = SEPARATOR[options.separator] || 0;
      HEAP32[(given + OPTIONS.encoding) >> 2] = ENCODING[options.encoding] || 0;
      HEAP32[(given + OPTIONS.sample) >> 2] = options.sample ? 1 : 0;
      HEAP32[(given + OPTIONS.total) >> 2] = options.total ? 1 : 0;
      HEAP32[(given + OPTIONS.keepRows) >> 2] = options.keepRows ? 1 : 0;
      if (options.sheet !== undefined) {
        HEAPU32[(given + OPTIONS.sheet) >> 2] = bytesAt(alloc,
          encoder.encode(String(options.sheet) + '\0'));
      }
      if (options.headerRow !== undefined) {
        const [first, last = first] = [].concat(options.headerRow).map(Number);
        HEAP32[(given + OPTIONS.headerFirst) >> 2] = first;
        HEAP32[(given + OPTIONS.headerLast) >> 2] = last;
      }
      const names = alloc(4 * subjects.length);
      subjects.forEach((name, i) => {
        HEAPU32[(names >> 2) + i] = bytesAt(alloc, encoder.encode(String(name) + '\0'));
      });
      HEAPU32[(given + OPTIONS.subjects) >> 2] = names;
      HEAPU32[(given + OPTIONS.subjectCount) >> 2] = subjects.length;
      const handle = alloc(4);
      const error = alloc(CLASS_ERROR.size);
      const status = Module._dr_class_read(bytesAt(alloc, bytes), bytes.length, given, handle,
        error);
      if (status === TABLE_REFUSED) check(status, refusal(alloc, error));
      if (status === UNKNOWN_SUBJECT) {
        const at = HEAPU32[(error + CLASS_ERROR.subject) >> 2];
        check(status, { subject: at, subjectName: String(subjects[at]) });
      }
      check(status);
      return HEAPU32[handle >> 2];
    });
    try {
      return new ClassHandle(analysed);
    } catch (error) {
      Module._dr_class_free(analysed);
      throw error;
    }
  }

  class ClassHandle {
    // The fields whose names begin with _ are the handle's own.
    constructor(analysed) {
      this._analysed = analysed;
      this._scores = new Map();  // a subject's scores, NaN where missing
      this._orders = new Map();  // a sort's order of the students
      this._collator = null;
      this.encoding = Module._dr_class_encoding(analysed) === ENCODING['shift-jis'] ? 'shift-jis'
        : 'utf-8';
      this.separator = Module._dr_class_separator(analysed) === SEPARATOR.tab ? 'tab' : 'comma';
      this.studentCount = Module._dr_class_student_count(analysed);
      const columns = Module._dr_class_column_count(analysed);
      withMemory((alloc) => {
        const out = alloc(64);
        const text = alloc(8);
        const size = alloc(4);
        this.header = Array.from({ length: columns }, (_, c) => this._cell(0, c, text, size));
        this.subjects = Array.from({ length: Module._dr_class_subject_count(analysed) }, (_, s) => {
          check(Module._dr_class_subject(analysed, s, out));
          const column = HEAPU32[(out + SUBJECT.column) >> 2];
          const count = HEAPU32[(out + SUBJECT.count) >> 2];
          const named = (which) => utf8.decode(bytesOf(alloc, (bytes, length) =>
            Module._dr_class_column_name(analysed, s, which, bytes, length)));
          return {
            name: cString(HEAPU32[(out + SUBJECT.name) >> 2]),
            column: column === TOTAL_COLUMN ? null : column,
            count,
            missing: HEAPU32[(out + SUBJECT.missing) >> 2],
            mean: count > 0 ? f64(out + SUBJECT.mean) : null,
            sd: HEAP32[(out + SUBJECT.hasSd) >> 2] !== 0 ? f64(out + SUBJECT.sd) : null,
            lowest: count > 0 ? f64(out + SUBJECT.lowest) : null,
            highest: count > 0 ? f64(out + SUBJECT.highest) : null,
            median: count > 0 ? f64(out + SUBJECT.median) : null,
            hasHensachi: HEAP32[(out + SUBJECT.hasHensachi) >> 2] !== 0,
            columnNames: { hensachi: named(0), topPercent: named(1), rank: named(2) },
          };
        });
        this.notes = Array.from({ length: Module._dr_class_note_count(analysed) }, (_, n) => {
          check(Module._dr_class_note(analysed, n, out));
          const kind = NOTE_KIND[HEAP32[(out + NOTE.kind) >> 2]];
          const placed = kind !== 'no-hensachi';  // a cell's note
          const at = HEAPU32[(out + NOTE.text) >> 2];
          const said = (language) => utf8.decode(bytesOf(alloc, (bytes, length) =>
            Module._dr_class_note_text(analysed, n, language, bytes, length)));
          return {
            kind,
            // A subject's index; the sheet's number for a workbook's sheet.
            subject: ['missing-score', 'no-hensachi', 'sheet'].includes(kind)
              ? HEAPU32[(out + NOTE.subject) >> 2] : null,
            line: placed ? i64(out + NOTE.line) : null,
            cell: placed ? i64(out + NOTE.cell) : null,
            text: placed ? decode(HEAPU8.slice(at, at + HEAPU32[(out + NOTE.textSize) >> 2]),
              this.encoding) : null,
            english: said(ENGLISH),
            japanese: said(JAPANESE),
          };
        });
      });
    }

    _live() {
      if (this._analysed === 0) throw new DeviationRankError('BAD_ARGUMENT', { closed: true });
      return this._analysed;
    }

    _cell(row, column, text, size) {
      check(Module._dr_class_cell(this._live(), row, column, text, size));
      const at = HEAPU32[text >> 2];
      return decode(HEAPU8.subarray(at, at + HEAPU32[size >> 2]), this.encoding);
    }

    // A subject's scores, student by student; NaN where one has none.
    scores(subject) {
      if (!this._scores.has(subject)) {
        this._subjectIndex(subject);
        this._scores.set(subject, withMemory((alloc) => {
          const out = alloc(RESULT.size);
          return Float64Array.from({ length: this.studentCount }, (_, r) => {
            check(Module._dr_class_result(this._live(), r, subject, out));
            return HEAP32[(out + RESULT.present) >> 2] !== 0 ? f64(out + RESULT.score) : NaN;
          });
        }));
      }
      return this._scores.get(subject);
    }

    _subjectIndex(subject) {
      if (!Number.isInteger(subject) || subject < 0 || subject >= this.subjects.length) {
        throw new DeviationRankError('BAD_ARGUMENT', { argument: 'subject' });
      }
      return subject;
    }

    // The students' order: the table's, or by a subject's score or a
    // column's cells (as numbers where both are, in Japanese order else),
    // descending where asked; a missing score or blank cell last, ties in
    // the table's order.
    order(sort = null) {
      const key = JSON.stringify(sort);
      if (this._orders.has(key)) return this._orders.get(key);
      const indices = Array.from({ length: this.studentCount }, (_, i) => i);
      const sign = sort && sort.descending ? -1 : 1;
      if (sort && sort.subject !== undefined) {
        const scores = this.scores(sort.subject);
        indices.sort((a, b) => {
          const x = scores[a];
          const y = scores[b];
          if (Number.isNaN(x) || Number.isNaN(y)) {
            return Number.isNaN(x) - Number.isNaN(y) || a - b;
          }
          return sign * (x - y) || a - b;
        });
      } else if (sort && sort.column !== undefined) {
        this._collator = this._collator || new Intl.Collator('ja', { numeric: true });
        const cells = withMemory((alloc) => {
          const text = alloc(8);
          const size = alloc(4);
          return indices.map((r) => this._cell(r + 1, sort.column, text, size));
        });
        indices.sort((a, b) => {
          const x = cells[a];
          const y = cells[b];
          if (x === '' || y === '') return (x === '') - (y === '') || a - b;
          return sign * this._collator.compare(x, y) || a - b;
        });
      }
      const order = Uint32Array.from(indices);
      this._orders.set(key, order);
      return order;
    }

    // count students from offset in the order of sort, each with its index,
    // its cells (decoded now) and its results in every subject.
    rows(offset = 0, count = this.studentCount, sort = null) {
      const order = this.order(sort);
      const shown = order.subarray(offset, offset + count);
      return withMemory((alloc) => {
        const text = alloc(8);
        const size = alloc(4);
        const out = alloc(RESULT.size);
        return Array.from(shown, (index) => ({
          index,
          cells: this.header.map((_, c) => this._cell(index + 1, c, text, size)),
          results: this.subjects.map((_, s) => {
            check(Module._dr_class_result(this._live(), index, s, out));
            const present = HEAP32[(out + RESULT.present) >> 2] !== 0;
            const scored = HEAP32[(out + RESULT.scored) >> 2] !== 0;
            return {
              score: present ? f64(out + RESULT.score) : null,
              hensachi: scored ? f64(out + RESULT.hensachi) : null,
              topPercent: scored ? f64(out + RESULT.topPercent) : null,
              rank: scored ? HEAPU32[(out + RESULT.rank) >> 2] : null,
            };
          }),
        }));
      });
    }

    // The bytes deviation-rank --class writes for the class (byteOrderMark,
    // people and exact as --bom, --people and --exact), made now.
    tableText(options = {}) {
      return withMemory((alloc) => bytesOf(alloc, (bytes, length) =>
        Module._dr_class_table_text(this._live(), outputOptions(alloc, options), bytes, length)));
    }

    // The same table as an Excel workbook's bytes (.xlsx), as
    // deviation-rank --class --output results.xlsx writes it.
    workbook(options = {}) {
      return withMemory((alloc) => bytesOf(alloc, (bytes, length) =>
        Module._dr_class_workbook(this._live(), outputOptions(alloc, options), bytes, length)));
    }

    // The bytes of deviation-rank --class --summary, made now.
    summaryText() {
      return withMemory((alloc) => bytesOf(alloc, (bytes, length) =>
        Module._dr_class_summary_text(this._live(), bytes, length)));
    }

    // Gives the class back to the module; the handle answers no more.
    close() {
      if (this._analysed !== 0) Module._dr_class_free(this._analysed);
      this._analysed = 0;
    }
  }

  // dr_output_options in the module's memory: byteOrderMark, people and
  // exact as --bom, --people and --exact.
  function outputOptions(alloc, options) {
    const output = alloc(OUTPUT.size);
    HEAPU8.fill(0, output, output + OUTPUT.size);
    HEAP32[(output + OUTPUT.byteOrderMark) >> 2] = options.byteOrderMark ? 1 : 0;
    if (options.people !== undefined) {
      if (typeof options.people !== 'number' || !allowsPeople(options.people)) {
        throw new DeviationRankError('OUT_OF_DOMAIN', { argument: 'people' });
      }
      HEAPU32[(output + OUTPUT.people) >> 2] = options.people % 2 ** 32;
      HEAPU32[(output + OUTPUT.people + 4) >> 2] = Math.floor(options.people / 2 ** 32);
    }
    HEAP32[(output + OUTPUT.exact) >> 2] = options.exact ? 1 : 0;
    return output;
  }

  // A refused table's details, from the dr_class_error at this address.
  function refusal(alloc, error) {
    const said = (language) => utf8.decode(bytesOf(alloc, (text, length) =>
      Module._dr_class_error_text(error, language, text, length)));
    return { reason: TABLE_REASON[HEAP32[error >> 2]],
      line: i64(error + CLASS_ERROR.line), cell: i64(error + CLASS_ERROR.cell),
      character: i64(error + CLASS_ERROR.character), name: cString(error + CLASS_ERROR.name),
      alsoCell: i64(error + CLASS_ERROR.alsoCell),
      english: said(ENGLISH), japanese: said(JAPANESE) };
  }

  // The names of a workbook's sheets (.xlsx bytes), in order; a
  // DeviationRankError TABLE_REFUSED, reason WORKBOOK, for anything else.
  function workbookSheets(bytes) {
    if (!(bytes instanceof Uint8Array)) throw new TypeError('bytes must be a Uint8Array');
    return withMemory((alloc) => {
      const error = alloc(CLASS_ERROR.size);
      const names = alloc(4);
      const size = alloc(4);
      const status = Module._dr_workbook_sheets(bytesAt(alloc, bytes), bytes.length, names, size,
        error);
      if (status === TABLE_REFUSED) check(status, refusal(alloc, error));
      check(status);
      const at = HEAPU32[names >> 2];
      const joined = utf8.decode(HEAPU8.subarray(at, at + HEAPU32[size >> 2]));
      Module._dr_free(at);
      return joined.split('\0').slice(0, -1);
    });
  }

  // The NUL-terminated UTF-8 text at this address.
  function cString(at) {
    let end = at;
    while (HEAPU8[end] !== 0) ++end;
    return utf8.decode(HEAPU8.subarray(at, end));
  }

  // The bytes a dr_class_*_text call hands out, copied and freed.
  function bytesOf(alloc, call) {
    const bytes = alloc(4);
    const length = alloc(4);
    check(call(bytes, length));
    const at = HEAPU32[bytes >> 2];
    const copy = HEAPU8.slice(at, at + HEAPU32[length >> 2]);
    Module._dr_free(at);
    return copy;
  }

  // The dialogue, the one program behind the interface: what it writes on
  // a console (UTF-8) for these typed lines, up to the next prompt where it
  // waits for more; exitCode is null while it waits. screen is the same
  // output with each typed line where the program took it, as a terminal
  // echoes it: pieces of text, typed or not. The lines are input, never
  // arguments.
  function dialogue(lines) {
    if (!Array.isArray(lines)) throw new TypeError('lines must be an array of strings');
    return withMemory((alloc) => {
      const input = encoder.encode(lines.map((line) => String(line) + '\n').join(''));
      const args = bytesAt(alloc, encoder.encode('--utf-8\0\0'));
      const code = Module._dr_run(args, bytesAt(alloc, input), input.length, 1);
      const output = HEAPU8.slice(Module._dr_output(),
        Module._dr_output() + Module._dr_output_size());
      const screen = [];
      let shown = 0;
      let echoed = 0;
      const marks = Module._dr_read_marks() >> 2;
      for (let i = 0; i < Module._dr_read_mark_count(); ++i) {
        const at = HEAPU32[marks + 2 * i];
        const taken = HEAPU32[marks + 2 * i + 1];
        if (at > shown) screen.push({ text: utf8.decode(output.subarray(shown, at)), typed: false });
        screen.push({ text: utf8.decode(input.subarray(echoed, taken)), typed: true });
        shown = at;
        echoed = taken;
      }
      if (output.length > shown) {
        screen.push({ text: utf8.decode(output.subarray(shown)), typed: false });
      }
      return { output: utf8.decode(output), exitCode: code === WAITING_FOR_INPUT ? null : code,
        screen };
    });
  }

  Module.deviationRank = Object.freeze({
    DeviationRankError,
    version: () => cString(Module._dr_version()),
    // Asked when read: the module's functions are not ready while this runs.
    get mostPeople() { return Number(Module._dr_most_people()); },
    allowsSd,
    allowsPeople,
    readNumber,
    workbookSheets,
    topPercent: (hensachi) => oneDouble(Module._dr_top_percent, [number(hensachi, 'hensachi')]),
    answerText: (value) => textOf(Module._dr_answer_text, value),
    shortestText: (value) => textOf(Module._dr_shortest_text, value),
    hensachiOfRaw: (raw, mean, sd) => oneDouble(Module._dr_hensachi_of_raw,
      [number(raw, 'raw'), number(mean, 'mean'), number(sd, 'sd')]),
    rankAmong,
    lowestHensachiFor,
    exactTopPercent: (hensachi) => oneDouble(Module._dr_exact_top_percent,
      [number(hensachi, 'hensachi')]),
    rawScoreFor: (hensachi, mean, sd) => oneDouble(Module._dr_raw_score_for,
      [number(hensachi, 'hensachi'), number(mean, 'mean'), number(sd, 'sd')]),
    sdFor: (raw, mean, hensachi) => oneDouble(Module._dr_sd_for,
      [number(raw, 'raw'), number(mean, 'mean'), number(hensachi, 'hensachi')]),
    readClass,
    dialogue,
  });
})();
