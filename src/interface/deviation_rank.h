// deviation_rank.h: the classic answer of a 偏差値, and a whole class's
// 偏差値, ranks and answers, for C and C++ programs (and, through the
// WebAssembly module, for JavaScript). C99 or later.
//
// Typed values in, typed results out: no argument strings, no printed text
// to parse. A function returns a dr_status: DR_OK with its results, or a
// code whose fields say which input and why, never a sentence to match.
// Nothing is kept between calls, so threads with their own arguments may
// call at once; each call leaves the caller's floating-point settings as it
// found them.
//
//   double percent;
//   dr_top_percent(70, &percent) == DR_OK
//   percent == 2.2753...                      (the exact tail is 2.2750...)
//   dr_text text;
//   dr_answer_text(percent, &text) == DR_OK
//   strcmp(text.bytes, "2.28") == 0
//   double hensachi;
//   dr_hensachi_of_raw(82, 70, 8, &hensachi) == DR_OK
//   hensachi == 65
//   dr_read_number("７２．５", strlen("７２．５"), &hensachi) == DR_OK
//   hensachi == 72.5
//   dr_read_number("--help", 6, &hensachi) == DR_NOT_A_NUMBER   (text is never an option)
//
// Link with -ldeviation-rank: pkg-config --cflags --libs deviation-rank, or
// find_package(deviation-rank) and the target deviation-rank::deviation-rank.
#ifndef DEVIATION_RANK_H
#define DEVIATION_RANK_H

#include <stddef.h>
#include <stdint.h>

// The shared library exports these functions alone.
#if defined(__GNUC__)
#define DR_API __attribute__((visibility("default")))
#else
#define DR_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a call came to. */
typedef enum dr_status {
  DR_OK = 0,
  DR_NOT_A_NUMBER = 1,    /* a text that is not a number */
  DR_TOO_LARGE = 2,       /* a number or a result beyond the range of a double */
  DR_NOT_FINITE = 3,      /* an argument that is infinite or NaN */
  DR_OUT_OF_DOMAIN = 4,   /* an argument outside its domain (an sd not above 0, ...) */
  DR_NO_ANSWER = 5,       /* no value answers: see the function */
  DR_TABLE_REFUSED = 6,   /* a class's table was refused: dr_class_error says where */
  DR_UNKNOWN_SUBJECT = 7, /* a subject asked for is no column's, or is asked twice */
  DR_NO_MEMORY = 8,
  DR_BAD_ARGUMENT = 9, /* a null pointer where a value is needed, or an index out of range */
  DR_INTERNAL = 10,    /* a fault of the library's own, never of the arguments: report it */
  DR_ANY_VALUE = 11    /* every value answers: see the function */
} dr_status;

/* The status's name, "DR_NOT_A_NUMBER": for logs, never for users. */
DR_API const char* dr_status_name(dr_status status);

/* The library's version, "1.0". */
DR_API const char* dr_version(void);

/* ---- One score ---------------------------------------------------------- */

/* A number as the dialogue reads a score, after blanks around it are taken
 * off and full-width digits, point and signs (UTF-8: ７２．５, －３) are read
 * as ASCII ones. DR_NOT_A_NUMBER, DR_TOO_LARGE, or DR_NOT_FINITE where its
 * exponent makes it infinite. */
DR_API dr_status dr_read_number(const char* text, size_t size, double* value);

/* The classic answer: the percentage of people above this 偏差値, by the
 * trapezoid-rule integral at extended precision, stored as a double. For
 * scores far outside 0 to 130 it is still the classic answer, but no longer
 * a percentage (a score of 1e20 answers about -2e18). DR_NOT_FINITE for an
 * infinite or NaN score. */
DR_API dr_status dr_top_percent(double hensachi, double* percent);

/* The longest text dr_answer_text writes, its NUL included. */
#define DR_TEXT_CAPACITY 48
typedef struct dr_text {
  char bytes[DR_TEXT_CAPACITY]; /* NUL-terminated ASCII */
  size_t size;                  /* without the NUL */
} dr_text;

/* A result as the dialogue prints it, without the field's padding: "2.28",
 * "100.00", "-0.00", "-2.0E+0306". DR_NOT_FINITE for an infinite or NaN
 * value. */
DR_API dr_status dr_answer_text(double value, dr_text* text);

/* A number as the class's summary and total write it: the fewest digits
 * that read back as the same double, fixed from 10^-4 up to 10^16, with an
 * exponent beyond: "70", "16.32993161855452", "2.5e+19", "1e-05".
 * DR_NOT_FINITE for an infinite or NaN value. */
DR_API dr_status dr_shortest_text(double value, dr_text* text);

/* The 偏差値 of a raw score on a test with this mean and standard deviation:
 * 50 + 10 (raw - mean) / sd. DR_OUT_OF_DOMAIN where sd is not above 0,
 * DR_TOO_LARGE where the result leaves the range of a double. */
DR_API dr_status dr_hensachi_of_raw(double raw, double mean, double sd, double* hensachi);

/* The most people a rank is among: 2^53. */
#define DR_MOST_PEOPLE 9007199254740992LL

/* About which place among people a score with this answer takes:
 * floor(percent * people / 100) + 1, kept within 1 .. people.
 * DR_OUT_OF_DOMAIN where people is not within 1 .. DR_MOST_PEOPLE. */
DR_API dr_status dr_rank_among(double percent, int64_t people, int64_t* rank);

/* The reverse lookup: the lowest 偏差値 with two decimals from 0.00 to
 * 130.00 whose printed answer is percent or less (percent read as the
 * decimal typed), with that answer. DR_NO_ANSWER where none has (a negative
 * percent). */
DR_API dr_status dr_lowest_hensachi_for(double percent, double* hensachi, double* answer);

/* The exact upper tail of the normal distribution for this 偏差値, in per
 * cent, within a unit or two in the last place. */
DR_API dr_status dr_exact_top_percent(double hensachi, double* percent);

/* The calculator's rules on a test's sd and on a number of people, for a
 * form that checks a field before it asks: DR_OK where the value is allowed,
 * DR_OUT_OF_DOMAIN for an sd not above 0 or people not a whole number
 * within 1 .. DR_MOST_PEOPLE, DR_NOT_FINITE for infinity and NaN.
 *   dr_check_sd(0) == DR_OUT_OF_DOMAIN, dr_check_people(2.5) == DR_OUT_OF_DOMAIN */
DR_API dr_status dr_check_sd(double sd);
DR_API dr_status dr_check_people(double people);
DR_API int64_t dr_most_people(void); /* DR_MOST_PEOPLE, for callers without the header */

/* Working backwards. The raw score with this 偏差値 on a test with this mean
 * and sd: mean + (hensachi - 50) sd / 10 (DR_OUT_OF_DOMAIN where sd is not
 * above 0). The sd of a test on which raw has this 偏差値: 10 (raw - mean) /
 * (hensachi - 50); DR_ANY_VALUE where hensachi is 50 (the score is the mean,
 * whatever the sd), DR_NO_ANSWER where no sd above 0 fits (one below the
 * doubles' least included). DR_TOO_LARGE where the result leaves the range
 * of a double. deviation-rank --score-for and --sd-for answer alike. */
DR_API dr_status dr_raw_score_for(double hensachi, double mean, double sd, double* raw);
DR_API dr_status dr_sd_for(double raw, double mean, double hensachi, double* sd);

/* ---- A class ------------------------------------------------------------ */

typedef enum dr_separator {
  DR_SEPARATOR_DETECT = 0, /* a tab between the header's cells, else a comma */
  DR_SEPARATOR_COMMA = 1,
  DR_SEPARATOR_TAB = 2
} dr_separator;

typedef enum dr_encoding {
  DR_ENCODING_DETECT = 0, /* UTF-8 where every byte reads so, else Shift-JIS */
  DR_ENCODING_UTF8 = 1,
  DR_ENCODING_SHIFT_JIS = 2 /* code page 932 */
} dr_encoding;

typedef struct dr_class_options {
  dr_separator separator;
  dr_encoding encoding;
  int sample;                  /* nonzero: the sample sd (over N - 1), not the population's */
  int total;                   /* nonzero: the sum of the subjects as one more subject */
  const char* const* subjects; /* the subjects by header name, in UTF-8; */
  size_t subject_count;        /* none: the columns whose cells are mostly numbers */
  int keep_rows;    /* nonzero: a row that summarises the class (平均, 合計 ...) is a student */
  int header_first; /* the header's lines, from 1: the rows that begin on header_first ... */
  int header_last;  /* header_last; 0: found as a person would (titles above passed over) */
  const char* sheet; /* a workbook's sheet, by name or number (UTF-8); NULL: the first with
                        scores */
} dr_class_options;

/* Why a table was refused. */
typedef enum dr_table_reason {
  DR_TABLE_EMPTY = 1,              /* no line at all */
  DR_TABLE_HEADER_ONLY = 2,        /* a header and no row */
  DR_TABLE_UNTERMINATED_QUOTE = 3, /* a quoted cell runs to the end */
  DR_TABLE_TOO_MANY_CELLS = 4,     /* a row has more cells than the header */
  DR_TABLE_BAD_BYTES = 5,          /* neither UTF-8 nor Shift-JIS, or not the encoding given */
  DR_TABLE_NUL_BYTE = 6,
  DR_TABLE_CELL_TOO_LONG = 7,    /* over 64 KiB */
  DR_TABLE_TOO_MANY_COLUMNS = 8, /* over 4096 */
  DR_TABLE_TOO_LARGE = 9,        /* over 1 GiB */
  DR_TABLE_DUPLICATE_HEADER = 10,
  DR_TABLE_TOO_SPARSE = 11,     /* rows so short that their missing cells outnumber the bytes */
  DR_TABLE_NO_HEADER = 12,      /* rows of scores with no header row above them */
  DR_TABLE_NO_HEADER_LINE = 13, /* no row begins on dr_class_options.header_first */
  DR_TABLE_BAD_UTF16 = 14,      /* after a UTF-16 byte-order mark, what is not UTF-16 */
  DR_TABLE_WORKBOOK = 15,       /* a workbook refused, or not read by this build: why says why */
  DR_TABLE_HEADER_TOO_LONG = 16 /* a header's rows joined into names over 1 MiB in all */
} dr_table_reason;

/* Where and why dr_class_read failed. A place is named as a spreadsheet
 * shows it: the line, the cell by its column (1 is A, 2 is B), and the
 * character in the line where it tells more than the cell. */
typedef struct dr_class_error {
  dr_table_reason reason; /* DR_TABLE_REFUSED */
  int64_t line;           /* DR_TABLE_REFUSED: from 1 */
  int64_t cell;           /* DR_TABLE_REFUSED: the column from 1; 0 for the line as a whole */
  int64_t character;      /* DR_TABLE_REFUSED: in the line from 1; 0 where not named */
  size_t subject;         /* DR_UNKNOWN_SUBJECT: its index in dr_class_options.subjects */
  char name[48];     /* DR_TABLE_REFUSED: the column's header name, UTF-8, cut as shown; or "" */
  int64_t also_cell; /* DR_TABLE_DUPLICATE_HEADER: the other column of the name, from 1 */
  char why[256];     /* DR_TABLE_WORKBOOK: why, in English, UTF-8, cut at 255 bytes */
} dr_class_error;

/* The language of a message. */
typedef enum dr_language { DR_ENGLISH = 0, DR_JAPANESE = 1 } dr_language;

/* A refusal as a sentence in UTF-8, in *bytes for dr_free; the command
 * line's words in English:
 *   "line 2, cell B, character 3: a quoted cell is not closed"
 *   "2 行目 B 列 3 文字目: 引用符（"）が閉じていません"
 * A workbook's (DR_TABLE_WORKBOOK) is why, in Japanese within
 * 「ブックを読めませんでした（…）」.
 * DR_BAD_ARGUMENT where the error holds no table's refusal. */
DR_API dr_status dr_class_error_text(const dr_class_error* error, dr_language language,
                                     char** bytes, size_t* size);

/* A class's table, read and analysed. */
typedef struct dr_class dr_class;

/* Reads a class's table (CSV or tab-separated text, as a spreadsheet saves
 * or copies it) and analyses it: each subject's statistics, every student's
 * 偏差値, answer and rank. options may be NULL for the defaults; error may
 * be NULL. On DR_OK *result is the class, for dr_class_free. */
DR_API dr_status dr_class_read(const char* bytes, size_t size, const dr_class_options* options,
                               dr_class** result, dr_class_error* error);
DR_API void dr_class_free(dr_class* analysed);

DR_API size_t dr_class_subject_count(const dr_class* analysed);
DR_API size_t dr_class_student_count(const dr_class* analysed); /* the rows below the header */
DR_API size_t dr_class_column_count(const dr_class* analysed);  /* the header's cells */
/* The encoding and the separator the table was read in (never DETECT). */
DR_API dr_encoding dr_class_encoding(const dr_class* analysed);
DR_API dr_separator dr_class_separator(const dr_class* analysed);

/* The cell of the table as it came in, quotes taken off, in the input's
 * encoding: row 0 is the header, students from 1; an empty cell past a short
 * row's end. The text lives as long as the class. */
DR_API dr_status dr_class_cell(const dr_class* analysed, size_t row, size_t column,
                               const char** text, size_t* size);

#define DR_TOTAL_COLUMN ((size_t)-1)

typedef struct dr_subject {
  const char* name; /* UTF-8, NUL-terminated: the header's, or "total" / "合計" */
  size_t column;    /* in the table, or DR_TOTAL_COLUMN */
  uint32_t count;   /* scores present */
  uint32_t missing; /* cells without a score */
  double mean;      /* with count >= 1 */
  double sd;        /* with has_sd */
  double lowest, highest, median;
  int has_sd;       /* the standard deviation is defined */
  int has_hensachi; /* count >= 2 and an sd above 0 */
} dr_subject;

DR_API dr_status dr_class_subject(const dr_class* analysed, size_t subject, dr_subject* out);

/* A subject's result columns, as dr_class_table_text names them. */
typedef enum dr_result_column {
  DR_COLUMN_HENSACHI = 0,    /* "数学 偏差値", "math hensachi" */
  DR_COLUMN_TOP_PERCENT = 1, /* "数学 上位%", "math top_percent" */
  DR_COLUMN_RANK = 2         /* "数学 順位", "math rank" */
} dr_result_column;

/* The name of a subject's result column in UTF-8, in the header's language,
 * in *bytes for dr_free. */
DR_API dr_status dr_class_column_name(const dr_class* analysed, size_t subject,
                                      dr_result_column column, char** bytes, size_t* size);

typedef struct dr_result {
  int present;        /* the student has a score here */
  double score;       /* with present */
  int scored;         /* present, and the subject has 偏差値: */
  double hensachi;    /* the 偏差値, */
  double top_percent; /* its classic answer, */
  uint32_t rank;      /* and 1 + the number of higher scores */
} dr_result;

/* A student's result in a subject; students from 0. */
DR_API dr_status dr_class_result(const dr_class* analysed, size_t student, size_t subject,
                                 dr_result* out);

typedef enum dr_note_kind {
  DR_NOTE_MISSING_SCORE = 1, /* a cell of a subject without a number */
  DR_NOTE_NO_HENSACHI = 2,   /* a subject of fewer than 2 scores or of equal ones */
  DR_NOTE_SUMMARY_ROW = 3,   /* a row that summarises the class, left out: its word's cell */
  DR_NOTE_ABOVE_HEADER = 4,  /* a row above the header found (a title), kept: its first cell */
  DR_NOTE_JOINED_HEADER = 5, /* a header found in several rows, names joined: its first line */
  DR_NOTE_SHEET = 6,         /* a workbook's sheet read: subject its number, line the sheets',
                                text its name */
  DR_NOTE_FORMULA = 7        /* a workbook's formula without a saved value, read as blank */
} dr_note_kind;

typedef struct dr_note {
  dr_note_kind kind;
  size_t subject;   /* in dr_class_subject's numbering */
  int64_t line;     /* DR_NOTE_MISSING_SCORE: the row's line, from 1 */
  int64_t cell;     /* DR_NOTE_MISSING_SCORE: the cell's column, from 1 (A) */
  const char* text; /* DR_NOTE_MISSING_SCORE: the cell, in the input's encoding */
  size_t size;
} dr_note;

/* What a user should hear of, in the table's order. */
DR_API size_t dr_class_note_count(const dr_class* analysed);
DR_API dr_status dr_class_note(const dr_class* analysed, size_t index, dr_note* out);
/* A note as a sentence in UTF-8, in *bytes for dr_free; in English, as the
 * command line says it on standard error:
 *   "line 2, cell E (英語): no score: 欠席"
 *   "2 行目 E 列（英語）: 「欠席」は点数として読めないので、集計から除きました" */
DR_API dr_status dr_class_note_text(const dr_class* analysed, size_t index, dr_language language,
                                    char** bytes, size_t* size);

typedef struct dr_output_options {
  int byte_order_mark; /* nonzero: a byte-order mark before UTF-8 output */
  int64_t people;      /* above 0: a rank among this many people beside each answer */
  int exact;           /* nonzero: the exact tail beside each answer */
} dr_output_options;

/* The table with the results, byte for byte as deviation-rank --class
 * writes it, or (dr_class_summary_text) its --summary; in *bytes, for
 * dr_free. options may be NULL. */
DR_API dr_status dr_class_table_text(const dr_class* analysed, const dr_output_options* options,
                                     char** bytes, size_t* size);
DR_API dr_status dr_class_summary_text(const dr_class* analysed, char** bytes, size_t* size);
/* The same table as an Excel workbook (.xlsx) of one sheet, named as the
 * sheet read (or Sheet1): numbers as numbers, a student's number (0012) as
 * written; as deviation-rank --class --output results.xlsx writes it.
 * DR_TABLE_REFUSED where the build writes no workbooks. */
DR_API dr_status dr_class_workbook(const dr_class* analysed, const dr_output_options* options,
                                   char** bytes, size_t* size);
/* The names of a workbook's sheets, in order, each ended by a NUL byte, in
 * *names for dr_free; DR_TABLE_REFUSED (error->why says why, error may be
 * NULL) for what is not a workbook this build reads. */
DR_API dr_status dr_workbook_sheets(const char* bytes, size_t size, char** names,
                                    size_t* names_size, dr_class_error* error);
DR_API void dr_free(void* bytes);

#ifdef __cplusplus
}
#endif

#endif /* DEVIATION_RANK_H */
