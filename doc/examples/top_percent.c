/* Prints the classic answer for the 偏差値 given as the argument, as the
 * dialogue prints it:
 *
 *   $ ./top_percent 70
 *   2.28
 *   $ ./top_percent --help
 *   top_percent: not a number: --help
 *   $ ./top_percent 1e400
 *   top_percent: too large for a double: 1e400
 *
 * Built against the installed library:
 *   cc top_percent.c $(pkg-config --cflags --libs deviation-rank) -o top_percent
 * or with CMake, by this folder's CMakeLists.txt. */
#include <deviation_rank.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: top_percent HENSACHI\n");
    return 2;
  }
  double hensachi;
  double percent;
  dr_text text;
  const dr_status status = dr_read_number(argv[1], strlen(argv[1]), &hensachi);
  if (status != DR_OK) {
    fprintf(stderr, "top_percent: %s: %s\n",
            status == DR_NOT_A_NUMBER ? "not a number" : "too large for a double", argv[1]);
    return 1;
  }
  if (dr_top_percent(hensachi, &percent) != DR_OK || dr_answer_text(percent, &text) != DR_OK) {
    fprintf(stderr, "top_percent: no answer for %s\n", argv[1]);
    return 1;
  }
  printf("%s\n", text.bytes);
  return 0;
}
