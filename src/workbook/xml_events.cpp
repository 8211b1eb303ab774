/*
 * Wraps an expat parser with namespace processing and turns its callbacks into calls on the
 * XmlHandlers, each element name cut down to its local part. The Parser struct is what expat gets
 * as user data: the expat handle, a pointer back to the owning XmlEvents whose handlers the
 * callbacks call, and a flag set when a document type declaration appears. Parse feeds blocks in
 * order, and Finish closes the document. A failed parse, whether from malformed XML, a handler's
 * Stop or a document type, ends in Finish raising EWorkbookError.
 */
#include "workbook/xml_events.h"

#include <expat.h>

#include <climits>
#include <cstring>

#include "workbook/workbook_error.h"

namespace deviation_rank {

namespace {

// Expat joins a namespace URI and a local name with this mark, as "URI|row"; LocalName keeps what
// follows the last one, and returns a name with no namespace whole.
constexpr char kNamespaceSeparator = '|';

std::string_view LocalName(const XML_Char* name) {
  const char* bar = std::strrchr(name, kNamespaceSeparator);
  return bar != nullptr ? std::string_view(bar + 1) : std::string_view(name);
}

}  // namespace

struct XmlEvents::Parser {
  XML_Parser expat;
  XmlEvents* owner;
  // Set by the doctype handler and read by Finish, which must not finish a parse stopped at a
  // declaration.
  bool doctype = false;
};

namespace {

XmlEvents::Parser* ParserOf(void* data) {
  return static_cast<XmlEvents::Parser*>(data);
}

}  // namespace

XmlEvents::XmlEvents(std::string part, XmlHandlers handlers)
    : part_(std::move(part)), handlers_(std::move(handlers)), parser_(new Parser{}) {
  parser_->expat = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  parser_->owner = this;
  XML_Parser expat = parser_->expat;
  XML_SetUserData(expat, parser_);
  XML_SetElementHandler(
      expat,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        // Expat passes attributes as name and value pairs ending in nullptr; they are matched by
        // local name, and the first match wins.
        const auto attribute = [&](std::string_view wanted) -> const char* {
          for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            if (LocalName(a[0]) == wanted) return a[1];
          }
          return nullptr;
        };
        const XmlHandlers& handlers = ParserOf(data)->owner->handlers_;
        if (handlers.start) handlers.start(LocalName(name), attribute);
      },
      [](void* data, const XML_Char* name) {
        const XmlHandlers& handlers = ParserOf(data)->owner->handlers_;
        if (handlers.end) handlers.end(LocalName(name));
      });
  XML_SetCharacterDataHandler(expat, [](void* data, const XML_Char* text, int size) {
    const XmlHandlers& handlers = ParserOf(data)->owner->handlers_;
    if (handlers.text) handlers.text(std::string_view(text, static_cast<std::size_t>(size)));
  });
  XML_SetStartDoctypeDeclHandler(
      expat, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        ParserOf(data)->doctype = true;
        // Stopping at the declaration's start means no entity in it is ever declared or expanded.
        XML_StopParser(ParserOf(data)->expat, XML_FALSE);
      });
}

XmlEvents::~XmlEvents() {
  XML_ParserFree(parser_->expat);
  delete parser_;
}

void XmlEvents::Parse(std::string_view block) {
  // Blocks are small (the inflater's); a larger one goes in pieces.
  while (!block.empty()) {
    // XML_Parse takes an int length, so each piece is capped well below INT_MAX.
    const std::size_t size = std::min<std::size_t>(block.size(), INT_MAX / 2);
    if (XML_Parse(parser_->expat, block.data(), static_cast<int>(size), XML_FALSE) !=
        XML_STATUS_OK) {
      // A failed or stopped parse goes to Finish, which raises the matching EWorkbookError, so the
      // rest of the block is not parsed.
      Finish();
    }
    block.remove_prefix(size);
  }
}

void XmlEvents::Stop(std::string why) {
  // Only the first reason is kept, so a later Stop from the same parse cannot replace the message.
  if (stopped_.empty()) stopped_ = std::move(why);
  XML_StopParser(parser_->expat, XML_FALSE);
}

void XmlEvents::Finish() {
  if (!stopped_.empty()) throw EWorkbookError(stopped_);
  // The final XML_Parse call with isFinal set checks that the document closed; it is skipped once
  // a doctype stopped the parser.
  const bool parsed =
      !parser_->doctype && XML_Parse(parser_->expat, "", 0, XML_TRUE) == XML_STATUS_OK;
  if (parsed) return;
  if (parser_->doctype) {
    throw EWorkbookError(part_ + " declares a document type, which a workbook never does: refused");
  }
  throw EWorkbookError(
      part_ + ", line " + std::to_string(XML_GetCurrentLineNumber(parser_->expat)) +
      ": not well-formed XML (" + XML_ErrorString(XML_GetErrorCode(parser_->expat)) +
      "): open it in a spreadsheet and save it again");
}

}  // namespace deviation_rank
