// The package as installed from its tarball: its interface, and every
// example of its README with the output the README shows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { load } from 'deviation-rank';

const here = dirname(fileURLToPath(import.meta.url));

test('answers 70 with 2.28, as the dialogue prints it', async () => {
  const dr = await load();
  assert.equal(dr.answerText(dr.topPercent(70)), '2.28');
  assert.equal(dr.shortestText(2.5e19), '2.5e+19');
  assert.equal(await load(), dr, 'loaded once');
});

test('text is read as a number, never as an option', async () => {
  const dr = await load();
  for (const [text, code] of [['--help', 'NOT_A_NUMBER'], ['--version', 'NOT_A_NUMBER'],
    ['--utf-8', 'NOT_A_NUMBER'], ['--table', 'NOT_A_NUMBER'], ['', 'NOT_A_NUMBER'],
    ['1e400', 'TOO_LARGE'], ['1e99999', 'NOT_FINITE']]) {
    assert.throws(() => dr.readNumber(text), { name: 'DeviationRankError', code }, text);
  }
  assert.equal(dr.readNumber(' １０００ '), 1000);
  assert.equal(dr.readNumber('－３．５'), -3.5);
});

test('refusals are codes with fields', async () => {
  const dr = await load();
  const cases = [
    [() => dr.topPercent(Infinity), { code: 'NOT_FINITE' }],
    [() => dr.hensachiOfRaw(70, 60, 0), { code: 'OUT_OF_DOMAIN' }],
    [() => dr.hensachiOfRaw(1e300, 0, 1e-300), { code: 'TOO_LARGE' }],
    [() => dr.rankAmong(2.28, 0), { code: 'OUT_OF_DOMAIN', argument: 'people' }],
    [() => dr.rankAmong(2.28, 1e20), { code: 'OUT_OF_DOMAIN', argument: 'people' }],
    [() => dr.sdFor(60, 50, 50), { code: 'ANY_VALUE' }],
    [() => dr.sdFor(40, 50, 60), { code: 'NO_ANSWER' }],
    [() => dr.rawScoreFor(60, 55, 0), { code: 'OUT_OF_DOMAIN' }],
    [() => dr.lowestHensachiFor(-1), { code: 'NO_ANSWER' }],
    [() => dr.readClass(''), { code: 'TABLE_REFUSED', reason: 'EMPTY', line: 1, cell: 0,
      character: 0, message: 'line 1: the input holds no line' }],
    [() => dr.readClass('a,b\n5"6,7,8\n'), { code: 'TABLE_REFUSED', reason: 'TOO_MANY_CELLS',
      line: 2, cell: 3, japanese: '2 行目 C 列: 見出しより多くのセルがあります' }],
    [() => dr.readClass('a,a\n1,2\n'), { code: 'TABLE_REFUSED', reason: 'DUPLICATE_HEADER' }],
    [() => dr.readClass('name,x\nA,1\n', { subjects: ['y'] }),
      { name: 'DeviationRankError', code: 'UNKNOWN_SUBJECT', subject: 0, subjectName: 'y' }],
  ];
  for (const [call, expected] of cases) assert.throws(call, expected);
  // The same rules, asked of a field alone.
  assert.deepEqual([0, -1, NaN, 5e-324].map(dr.allowsSd), [false, false, false, true]);
  assert.deepEqual([0, 1.5, 1, dr.mostPeople, dr.mostPeople * 2].map(dr.allowsPeople),
    [false, false, true, true, false]);
  assert.equal(dr.mostPeople, 2 ** 53);
  assert.throws(() => dr.topPercent('70'), TypeError);
});

test('a Shift-JIS class gives the command line\'s bytes', async () => {
  const dr = await load();
  const input = readFileSync(join(here, 'class-sjis.csv'));
  const analysed = dr.readClass(input);
  assert.equal(analysed.encoding, 'shift-jis');
  assert.equal(analysed.separator, 'comma');
  assert.equal(dr.readClass('name\tmath\nA\t50\nB\t70\n').separator, 'tab');
  assert.deepEqual(analysed.subjects.map((s) => s.name), ['国語', '数学', '英語']);
  assert.deepEqual(Buffer.from(analysed.tableText()),
    readFileSync(join(here, 'class-sjis.expected.csv')));
  assert.equal(analysed.rows(2, 1)[0].cells[1], '上田, 花子');
  assert.deepEqual(analysed.subjects[1].columnNames,
    { hensachi: '数学 偏差値', topPercent: '数学 上位%', rank: '数学 順位' });
  // Sorted by 数学, best first: a missing score last, ties in the table's order.
  const scores = Array.from(analysed.scores(1));
  const order = Array.from(analysed.order({ subject: 1, descending: true }));
  assert.deepEqual(order.map((i) => scores[i]),
    [...scores].filter((x) => !Number.isNaN(x)).sort((a, b) => b - a)
      .concat(scores.filter(Number.isNaN)));
  analysed.close();
  assert.throws(() => analysed.rows(0, 1), { code: 'BAD_ARGUMENT' });
  assert.deepEqual(analysed.notes.map((n) => [n.kind, n.line, n.cell, n.text]),
    [['missing-score', 2, 5, '欠席'], ['missing-score', 5, 3, '']]);
  assert.deepEqual(analysed.notes.map((n) => n.english),
    ['line 2, cell E (英語): no score: 欠席', 'line 5, cell C (国語): no score']);
  assert.equal(analysed.notes[1].japanese, '5 行目 C 列（国語）: 空欄なので、集計から除きました');
  // A row that summarises the class is no student, unless kept.
  const sheet = '番号,名前,国語\n1,A,60\n2,B,70\n,平均,65\n';
  const averaged = dr.readClass(sheet);
  assert.deepEqual(averaged.notes.map((n) => [n.kind, n.line, n.cell, n.text, n.subject]),
    [['summary-row', 4, 2, '平均', null]]);
  assert.equal(averaged.subjects[0].count, 2);
  assert.equal(dr.readClass(sheet, { keepRows: true }).subjects[0].count, 3);
});

test('a workbook is read as the command line reads it, and written', async () => {
  const dr = await load();
  const book = readFileSync(join(here, 'libreoffice-class.xlsx'));
  assert.deepEqual(dr.workbookSheets(book), ['メモ', '3年2組']);
  const analysed = dr.readClass(book);
  assert.deepEqual(analysed.subjects.map((s) => s.name),
    ['1学期 中間', '1学期 期末', '2学期 中間', '2学期 期末']);
  assert.deepEqual(analysed.notes.slice(0, 2).map((n) => n.japanese), [
    'シート「3年2組」（2 枚のうち 2 枚目）を読みました（--sheet でほかのシート）',
    '1 行目 A 列: 「2学期期末テスト　3年2組」は表の上の行なので、そのまま残しました（--header-row '
      + 'で見出しの行を指定できます）']);
  assert.equal(analysed.rows(0, 1)[0].cells[0], '0012');
  // The workbook written reads back with the same students and scores.
  const written = analysed.workbook();
  const again = dr.readClass(written, { subjects: ['1学期 中間'] });
  assert.equal(again.studentCount, analysed.studentCount);
  assert.deepEqual(Array.from(again.scores(0)), Array.from(analysed.scores(0)));
  assert.throws(() => dr.readClass(book, { sheet: 'メモ' }), { code: 'TABLE_REFUSED' });
  const xls = new Uint8Array([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0]);
  assert.throws(() => dr.readClass(xls), { code: 'TABLE_REFUSED', reason: 'WORKBOOK',
    english: 'an old binary Excel workbook (.xls), which is not read: save it as an Excel '
      + 'workbook (.xlsx) or as CSV (UTF-8)' });
  assert.throws(() => dr.workbookSheets(new Uint8Array([1, 2])),
    { code: 'TABLE_REFUSED', reason: 'WORKBOOK' });
});

test('the dialogue waits for input, then ends', async () => {
  const dr = await load();
  const waiting = dr.dialogue(['70']);
  assert.equal(waiting.exitCode, null);
  assert.match(waiting.output, /2\.28/);
  assert.equal(dr.dialogue(['70', '0']).exitCode, 0);
  assert.equal(dr.dialogue(['--help']).exitCode, 1, 'a line of text is input, not an option');
});

test('every example of the README prints what the README shows', async () => {
  const readme = readFileSync(join(here, '..', 'node_modules', 'deviation-rank', 'README.md'),
    'utf8');
  const pairs = [...readme.matchAll(/```js\n([\s\S]*?)```\n\n```output\n([\s\S]*?)```/g)];
  assert.ok(pairs.length >= 5, `${pairs.length} examples`);
  const folder = mkdtempSync(join(here, 'example-'));
  pairs.forEach(([, code, output], i) => {
    const file = join(folder, `example-${i}.mjs`);
    writeFileSync(file, code);
    assert.equal(execFileSync(process.execPath, [file], { encoding: 'utf8' }), output,
      `example ${i + 1}`);
  });
});
