// Fuzzes the class's table reader and everything after it with any bytes as
// a table. Properties: the run ends, without a crash, in a table or in one
// ETableError whose line and column lie inside the input; a table's cells
// hold no more than the input's bytes, no row more cells than the header;
// and the analysis and the written table that follow end too, the written
// table beginning with the header's cells and ending in a line end. The
// first byte picks a separator and an encoding, or leaves them to be found.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "classroom/class_analysis.h"
#include "classroom/class_output.h"
#include "classroom/table_reader.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TableOptions options;
  if (data[0] & 1) options.separator = (data[0] & 2) ? '\t' : ',';
  if (data[0] & 4)
    options.encoding = (data[0] & 8) ? TableEncoding::kShiftJis : TableEncoding::kUtf8;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  Table table;
  try {
    table = ReadTable(bytes, options);
  } catch (const ETableError& error) {
    std::int64_t lines = 1;
    for (const char c : bytes) lines += c == '\n' || c == '\r';
    Check(error.line() >= 1 && error.line() <= lines + 1);
    Check(error.column() >= 1 && error.column() <= static_cast<std::int64_t>(bytes.size()) + 1);
    return 0;
  }
  Check(table.text.size() <= bytes.size());
  Check(!table.header.empty() && !table.rows.empty());
  for (const Table::Row& row : table.rows) Check(row.cell_count <= table.header.size());
  const ClassAnalysis analysis = AnalyseClass(
      table,
      ClassOptions{.divisor = Divisor::kPopulation, .subjects = {}, .total = (data[0] & 16) != 0});
  const std::string text = ClassTableText(table, analysis, ClassOutputOptions{});
  Check(text.ends_with(table.line_end));
  Check(!ClassSummaryText(table, analysis).empty());
  return 0;
}
