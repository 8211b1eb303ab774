// The interface of the deviation-rank package.

/** Loads the WebAssembly module once and gives its interface. */
export function load(): Promise<DeviationRank>;

/** Why a call was refused: `code`, and the fields that say where. */
export interface DeviationRankError extends Error {
  name: 'DeviationRankError';
  code: 'NOT_A_NUMBER' | 'TOO_LARGE' | 'NOT_FINITE' | 'OUT_OF_DOMAIN' | 'NO_ANSWER' |
    'TABLE_REFUSED' | 'UNKNOWN_SUBJECT' | 'NO_MEMORY' | 'BAD_ARGUMENT' | 'INTERNAL' |
    'ANY_VALUE';
  /** TABLE_REFUSED: why. */
  reason?: 'EMPTY' | 'HEADER_ONLY' | 'UNTERMINATED_QUOTE' | 'TOO_MANY_CELLS' | 'BAD_BYTES' |
    'NUL_BYTE' | 'CELL_TOO_LONG' | 'TOO_MANY_COLUMNS' | 'TOO_LARGE' | 'DUPLICATE_HEADER' |
    'TOO_SPARSE' | 'NO_HEADER' | 'NO_HEADER_LINE' | 'BAD_UTF16' | 'WORKBOOK' | 'HEADER_TOO_LONG';
  /** TABLE_REFUSED: where, as a spreadsheet shows it: the line from 1, the
   * cell's column from 1 (1 is A; 0 for the line as a whole), the character
   * in the line from 1 where it tells more than the cell (else 0), and the
   * column's header name (else ''). */
  line?: number;
  cell?: number;
  character?: number;
  name?: string;
  /** DUPLICATE_HEADER: the other column with the name, from 1. */
  alsoCell?: number;
  /** TABLE_REFUSED: the refusal said in English (also the message) and in
   * Japanese: "line 2, cell B, character 3 (score): a quoted cell is not closed". */
  english?: string;
  japanese?: string;
  /** UNKNOWN_SUBJECT: the index in ClassOptions.subjects, and the name. */
  subject?: number;
  subjectName?: string;
  /** OUT_OF_DOMAIN from rankAmong or tableText: 'people'. */
  argument?: string;
}

export interface ClassOptions {
  /** Found from the header where not given: a tab between its cells, else a comma. */
  separator?: 'comma' | 'tab';
  /** Found from the bytes where not given (a string input is UTF-8). */
  encoding?: 'utf-8' | 'shift-jis';
  /** The sample standard deviation (over N - 1), not the population's. */
  sample?: boolean;
  /** The sum of the subjects as one more subject. */
  total?: boolean;
  /** The subjects by header name; none: the columns that are mostly numbers. */
  subjects?: string[];
  /** A row that summarises the class (平均, 合計, Average ...) counted as a student. */
  keepRows?: boolean;
  /** The header's line, or its first and last lines (from 1, at most 3 rows, their
   * names joined); none: the row found below a title, as a person reads the sheet. */
  headerRow?: number | [number, number];
  /** A workbook's sheet, by name or number from 1; none: the first that holds scores. */
  sheet?: string | number;
}

/** As `deviation-rank --class` takes --bom, --people and --exact. */
export interface TableOptions {
  /** A byte-order mark before UTF-8. */
  byteOrderMark?: boolean;
  /** A rank among this many people beside each answer. */
  people?: number;
  /** The exact tail beside each answer. */
  exact?: boolean;
}

/** A sort of the students: by a subject's score or a column's cells. */
export type Sort = { subject: number; descending?: boolean } |
  { column: number; descending?: boolean } | null;

export interface Subject {
  name: string;
  /** The column in the table, or null for the total. */
  column: number | null;
  count: number;
  missing: number;
  mean: number | null;
  sd: number | null;
  lowest: number;
  highest: number;
  median: number;
  hasHensachi: boolean;
  /** The result columns' names as the table text has them: "数学 偏差値". */
  columnNames: { hensachi: string; topPercent: string; rank: string };
}

export interface Result {
  score: number | null;
  hensachi: number | null;
  topPercent: number | null;
  rank: number | null;
}

export interface Note {
  kind: 'missing-score' | 'no-hensachi' | 'summary-row' | 'above-header' | 'joined-header' |
    'sheet' | 'formula';
  /** The subject's index; for a sheet, its number from 1; else null. */
  subject: number | null;
  /** The row's line, and the cell's column from 1 (1 is A; 0 for none); for a
   * sheet, the workbook's sheets and 0. */
  line: number | null;
  cell: number | null;
  /** The cell as it is (the score, the row's word, a title); for a sheet or a
   * formula without a value, the sheet's name. */
  text: string | null;
  /** The note said in English, as the command line says it, and in Japanese:
   * "line 2, cell E (英語): no score: 欠席". */
  english: string;
  japanese: string;
}

/** A class read: a handle on the class the module keeps, until close(). */
export interface Class {
  /** As the table was read. */
  encoding: 'utf-8' | 'shift-jis';
  separator: 'comma' | 'tab';
  studentCount: number;
  header: string[];
  subjects: Subject[];
  notes: Note[];
  /** count students from offset, in the order of sort, their cells decoded now. */
  rows(offset?: number, count?: number, sort?: Sort):
    { index: number; cells: string[]; results: Result[] }[];
  /** The students' indices in the order of sort; missing scores and blanks last. */
  order(sort?: Sort): Uint32Array;
  /** A subject's scores, student by student, NaN where missing. */
  scores(subject: number): Float64Array;
  /** The table with the results, byte for byte as `deviation-rank --class` writes it. */
  tableText(options?: TableOptions): Uint8Array;
  /** The same as `deviation-rank --class --summary`. */
  summaryText(): Uint8Array;
  /** The table as an Excel workbook, as `deviation-rank --class --output results.xlsx`. */
  workbook(options?: TableOptions): Uint8Array;
  /** Gives the class's memory back; the handle answers no more. */
  close(): void;
}

export interface DeviationRank {
  DeviationRankError: new (code: string, fields?: object) => DeviationRankError;
  version(): string;
  /** The most people rankAmong and tableText take: 2 ** 53. */
  mostPeople: number;
  /** The calculator's rules, for a form that checks a field before it asks:
   * an sd above 0, a whole number of people from 1 to mostPeople. */
  allowsSd(sd: number): boolean;
  allowsPeople(people: number): boolean;
  /** A number as a field takes it: blanks around it, full-width digits (７０). */
  readNumber(text: string): number;
  /** The classic answer: the percentage above this hensachi. */
  topPercent(hensachi: number): number;
  /** A result as the dialogue prints it: "2.28", "-0.00", "-2.0E+0306". */
  answerText(value: number): string;
  /** A number as the class's summary writes it: "70", "16.32993161855452", "2.5e+19". */
  shortestText(value: number): string;
  hensachiOfRaw(raw: number, mean: number, sd: number): number;
  /** About which place among people: 1 .. people. */
  rankAmong(percent: number, people: number): number;
  /** The lowest two-decimal hensachi from 0 to 130 whose answer is percent or less. */
  lowestHensachiFor(percent: number): { hensachi: number; answer: number };
  /** The exact normal tail, for comparison. */
  exactTopPercent(hensachi: number): number;
  rawScoreFor(hensachi: number, mean: number, sd: number): number;
  sdFor(raw: number, mean: number, hensachi: number): number;
  /** A class's table (CSV or tab-separated text) read and analysed. */
  readClass(input: string | Uint8Array, options?: ClassOptions): Class;
  /** The names of a workbook's (.xlsx) sheets, in order; TABLE_REFUSED, reason
   * WORKBOOK, for anything else. */
  workbookSheets(bytes: Uint8Array): string[];
  /**
   * The dialogue's console text for these typed lines; exitCode null while it
   * waits; screen, the same with each typed line where the program took it.
   */
  dialogue(lines: string[]): {
    output: string;
    exitCode: number | null;
    screen: { text: string; typed: boolean }[];
  };
}
