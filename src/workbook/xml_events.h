// The XML of a workbook read with expat, as events: an element's start with
// its attributes, its text, its end; names without their namespace (c, row,
// si), since each part uses one vocabulary. A document type declaration, and
// so any entity, is refused: SpreadsheetML has none, and expat's own guard
// against entity expansion is left with nothing to guard.
//
//   XmlEvents events(handlers);
//   events.Parse(block); ... events.Finish();   // raises EWorkbookError
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace deviation_rank {

struct XmlHandlers {
  // An element's local name, and its attributes by local name (nullptr if absent).
  std::function<void(std::string_view name,
                     const std::function<const char*(std::string_view)>& attribute)>
      start;
  std::function<void(std::string_view name)> end;
  std::function<void(std::string_view text)> text;
};

class XmlEvents {
 public:
  // part: the member's name, for messages.
  XmlEvents(std::string part, XmlHandlers handlers);
  ~XmlEvents();
  XmlEvents(const XmlEvents&) = delete;
  XmlEvents& operator=(const XmlEvents&) = delete;
  void Parse(std::string_view block);
  void Finish();
  // Called from a handler (which must not throw through expat): stops the
  // parse, and Parse or Finish raises EWorkbookError(why).
  void Stop(std::string why);

  struct Parser;  // expat's side, opaque

 private:
  std::string part_;
  XmlHandlers handlers_;
  Parser* parser_;
  std::string stopped_;
};

}  // namespace deviation_rank
