// Reads a table from standard input with the class's table reader and
// writes what it read as JSON, {"header": [...], "rows": [[...], ...]}, for
// the tests that hold the reader to suites written by others. Cell bytes
// above 0x7F are written as they are (the suites are UTF-8).
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "classroom/table_reader.h"

using namespace deviation_rank;

namespace {

void WriteString(std::string_view text) {
  std::cout << '"';
  for (const char c : text) {
    switch (c) {
      case '"': std::cout << "\\\""; break;
      case '\\': std::cout << "\\\\"; break;
      case '\n': std::cout << "\\n"; break;
      case '\r': std::cout << "\\r"; break;
      case '\t': std::cout << "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          std::cout << escaped;
        } else {
          std::cout << c;
        }
    }
  }
  std::cout << '"';
}

}  // namespace

int main() {
  const std::string bytes((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
  try {
    const Table table = ReadTable(bytes);
    std::cout << "{\"header\": [";
    for (std::size_t column = 0; column < table.header.size(); ++column) {
      if (column > 0) std::cout << ", ";
      WriteString(table.HeaderName(column));
    }
    std::cout << "], \"rows\": [";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      std::cout << (r > 0 ? ", [" : "[");
      for (std::size_t column = 0; column < table.rows[r].cell_count; ++column) {
        if (column > 0) std::cout << ", ";
        WriteString(table.At(table.rows[r], column));
      }
      std::cout << "]";
    }
    std::cout << "]}\n";
  } catch (const ETableError& error) {
    std::cout << "{\"error\": ";
    WriteString(error.Describe());
    std::cout << "}\n";
  }
  return 0;
}
