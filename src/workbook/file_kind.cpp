// What a file is by its first bytes: text, a workbook (a zip), an
// OpenDocument spreadsheet (a zip whose first member names its type), or an
// OLE compound file (an old .xls, or a workbook encrypted with a password);
// and the refusal of the two that are not read, with how to save them.
#include "workbook/workbook.h"
#include "workbook/workbook_error.h"

namespace deviation_rank {

namespace {

constexpr std::string_view kZipMagic = "PK\x03\x04";
constexpr std::string_view kCompoundMagic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kOpenDocumentMime = "application/vnd.oasis.opendocument.spreadsheet";
// "EncryptionInfo" in UTF-16: the stream an encrypted workbook's compound file holds.
constexpr std::string_view kEncryptionInfo =
    std::string_view("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);

}  // namespace

FileKind KindOf(std::string_view bytes) {
  if (bytes.starts_with(kCompoundMagic)) return FileKind::kCompound;
  if (!bytes.starts_with(kZipMagic)) return FileKind::kText;
  // An OpenDocument file begins with its mimetype member, stored.
  constexpr std::size_t kFirstName = 30;  // a zip member's name, after its local header
  if (bytes.size() >= kFirstName + 8 + kOpenDocumentMime.size() &&
      bytes.substr(kFirstName, 8) == "mimetype" &&
      bytes.substr(kFirstName + 8, kOpenDocumentMime.size()) == kOpenDocumentMime) {
    return FileKind::kOpenDocument;
  }
  return FileKind::kWorkbook;
}

void RefuseUnread(FileKind kind, std::string_view bytes) {
  if (kind == FileKind::kOpenDocument) {
    throw EWorkbookError(
        "an OpenDocument spreadsheet (.ods), which is not read: save it as an "
        "Excel workbook (.xlsx) or as CSV (UTF-8)");
  }
  if (bytes.find(kEncryptionInfo) != std::string_view::npos) {
    throw EWorkbookError(
        "an encrypted workbook, which cannot be read without its password: "
        "remove the password in the spreadsheet (or save a copy without "
        "one) and read that");
  }
  throw EWorkbookError(
      "an old binary Excel workbook (.xls), which is not read: save it as an "
      "Excel workbook (.xlsx) or as CSV (UTF-8)");
}

}  // namespace deviation_rank
