// A table written as a workbook of one sheet: the parts that Excel,
// LibreOffice and openpyxl need and no more, each cell a number where its
// text is a plain decimal number and an inline string otherwise, in a zip
// made by minizip.
#include "workbook/cell_reference.h"
#include "workbook/workbook.h"
#include "workbook/zip_package.h"

namespace deviation_rank {

namespace {

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A number as a sheet stores one: -?digits(.digits)?, no zero before other
// digits (0012 is an ID), at most 17 significant digits so that it reads
// back as the same double.
bool PlainNumber(std::string_view text) {
  std::size_t k = text.starts_with('-') ? 1 : 0;
  const std::size_t digits = k;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
  if (k == digits || (text[digits] == '0' && k - digits > 1)) return false;
  std::size_t count = k - digits;
  if (k < text.size() && text[k] == '.') {
    const std::size_t fraction = ++k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    if (k == fraction) return false;
    count += k - fraction;
  }
  return k == text.size() && count <= 17;
}

// Text in XML: the five marks escaped, and each control character a sheet
// cannot hold as _xHHHH_, as the format writes it.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          constexpr char kHex[] = "0123456789ABCDEF";
          out += "_x00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
          out += '_';
        } else {
          out += c;
        }
    }
  }
}

}  // namespace

void WorkbookWriter::Row(const std::vector<std::string_view>& cells) {
  constexpr std::size_t kBlock = std::size_t{1} << 16;  // XML deflated at a time
  if (sheet_.size() >= kBlock) {
    zip_->Write(sheet_);
    sheet_.clear();
  }
  ++rows_;
  const std::string row = std::to_string(rows_);
  sheet_ += "<row r=\"" + row + "\">";
  // A cell after the one before it needs no reference; one after a gap does.
  bool follows = true;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (cells[k].empty()) {
      follows = false;
      continue;
    }
    sheet_ += "<c";
    if (!follows) sheet_ += " r=\"" + ColumnLetters(k) + row + "\"";
    follows = true;
    if (PlainNumber(cells[k])) {
      sheet_ += "><v>";
      sheet_ += cells[k];
      sheet_ += "</v></c>";
    } else {
      const bool spaced = cells[k].front() == ' ' || cells[k].back() == ' ' ||
                          cells[k].front() == '\t' || cells[k].back() == '\t';
      sheet_ +=
          spaced ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">" : " t=\"inlineStr\"><is><t>";
      AppendEscaped(sheet_, cells[k]);
      sheet_ += "</t></is></c>";
    }
  }
  sheet_ += "</row>\n";
}

WorkbookWriter::~WorkbookWriter() = default;

WorkbookWriter::WorkbookWriter(const std::string& sheet_name)
    : zip_(std::make_unique<ZipWriter>()) {
  ZipWriter& zip = *zip_;
  zip.Add("[Content_Types].xml",
          std::string(kXmlDeclaration) +
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "</Types>");
  zip.Add("_rels/.rels",
          std::string(kXmlDeclaration) +
              "<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" +
              std::string(kRelationships) +
              "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  std::string name;
  AppendEscaped(name, sheet_name);
  zip.Add("xl/workbook.xml", std::string(kXmlDeclaration) + "<workbook xmlns=\"" +
                                 std::string(kMain) + "\" xmlns:r=\"" +
                                 std::string(kRelationships) + "\"><sheets><sheet name=\"" + name +
                                 "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
  zip.Add("xl/_rels/workbook.xml.rels",
          std::string(kXmlDeclaration) +
              "<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"" +
              std::string(kRelationships) +
              "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  // The sheet last, deflated as its rows come.
  zip.Begin("xl/worksheets/sheet1.xml");
  sheet_ = std::string(kXmlDeclaration) + "<worksheet xmlns=\"" + std::string(kMain) +
           "\"><sheetData>\n";
}

std::string WorkbookWriter::Finish() {
  sheet_ += "</sheetData></worksheet>";
  zip_->Write(sheet_);
  zip_->End();
  return zip_->Finish();
}

}  // namespace deviation_rank
