// The workbook's services in a build made without zlib, minizip and expat
// (the Windows and web builds, for now): a workbook is recognised, and
// refused with what to do instead.
#include "workbook/workbook.h"
#include "workbook/workbook_error.h"
#include "workbook/zip_package.h"

namespace deviation_rank {

namespace {

[[noreturn]] void NotInThisBuild(std::string_view bytes) {
  const FileKind kind = KindOf(bytes);
  if (kind != FileKind::kWorkbook) RefuseUnread(kind, bytes);
  throw EWorkbookError(
      "an Excel workbook (.xlsx), which this build does not read: save the "
      "sheet as CSV (UTF-8), or use the Linux build");
}

}  // namespace

bool WorkbooksRead() {
  return false;
}

WorkbookSheet ReadWorkbookSheet(std::string_view bytes, const SheetChoice&) {
  NotInThisBuild(bytes);
}

std::vector<std::string> SheetNames(std::string_view bytes) {
  NotInThisBuild(bytes);
}

struct ZipWriter::Archive {};
ZipWriter::~ZipWriter() = default;

WorkbookWriter::WorkbookWriter(const std::string&) {
  throw EWorkbookError("this build writes no workbooks: write CSV, or use the Linux build");
}
WorkbookWriter::~WorkbookWriter() = default;
void WorkbookWriter::Row(const std::vector<std::string_view>&) {}
std::string WorkbookWriter::Finish() {
  return {};
}

}  // namespace deviation_rank
