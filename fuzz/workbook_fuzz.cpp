// Fuzzes the workbook reader with any bytes. The first byte chooses what the
// rest is: a whole file (a zip, or anything), or the XML of a sheet, of its
// shared strings or of its styles, put into a workbook that is sound around
// it, so that the mutations reach the XML rather than break the zip's checks.
// Properties:
// - the run ends, without a crash, in a sheet's text or one EWorkbookError;
// - the text has no more lines than a sheet has rows, and the table reader
//   ends on it too, in a table or one ETableError.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classroom/table_reader.h"
#include "workbook/workbook.h"
#include "workbook/workbook_error.h"
#include "workbook/zip_package.h"

using namespace deviation_rank;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet whose parts are sound but the one given.
std::string WorkbookAround(std::string_view part, std::string_view xml) {
  const std::string sheet =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>3</v>"
      "</c></row></sheetData></worksheet>";
  ZipWriter zip;
  zip.Add("xl/workbook.xml",
          std::string("<workbook xmlns:r=\"") + std::string(kRelationships) +
              "\"><sheets><sheet name=\"a\" r:id=\"rId1\"/></sheets></workbook>");
  zip.Add("xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" Target=\"sharedStrings.xml\"/>"
          "<Relationship Id=\"rId3\" Target=\"styles.xml\"/></Relationships>");
  for (const std::string_view name :
       {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"}) {
    if (name == part) {
      zip.Add(std::string(name), xml);
    } else if (name == "xl/worksheets/sheet1.xml") {
      zip.Add(std::string(name), sheet);
    } else if (name == "xl/sharedStrings.xml") {
      zip.Add(std::string(name), "<sst><si><t>a</t></si></sst>");
    } else {
      zip.Add(std::string(name),
              "<styleSheet><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
              "</styleSheet>");
    }
  }
  return zip.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file;
  switch (data[0] % 4) {
    case 0: file = rest; break;
    case 1: file = WorkbookAround("xl/worksheets/sheet1.xml", rest); break;
    case 2: file = WorkbookAround("xl/sharedStrings.xml", rest); break;
    default: file = WorkbookAround("xl/styles.xml", rest); break;
  }
  try {
    const WorkbookSheet sheet = ReadWorkbookSheet(file, {});
    std::size_t lines = 0;
    for (const char c : sheet.csv) lines += c == '\n';
    Check(lines <= kMostSheetRows);
    try {
      ReadTable(sheet.csv);
    } catch (const ETableError&) {
    }
  } catch (const EWorkbookError&) {
  }
  return 0;
}
