/*
 * Holds each dialogue and report text once, in one table indexed by TextId, with its readable
 * UTF-8 beside its Shift-JIS bytes. GetText looks a text up by its id, and DialogueText picks
 * which of the two forms a run writes. Checks at compile time fix the table's order and the byte
 * lengths of the four dialogue texts, so regenerated rows that break either one stop the build.
 */
#include "console/texts.h"

#include <iterator>

namespace deviation_rank {

namespace {

// clang-format off
constexpr Text kTexts[] = {
// BEGIN GENERATED texts (tools/gen_tables.py)
    {TextId::kTitle, u8"偏差値から順位を求める", "\x95\xCE\x8D\xB7\x92l\x82\xA9\x82\xE7\x8F\x87\x88\xCA\x82\xF0\x8B\x81\x82\xDF\x82\xE9"},
    {TextId::kPrompt, u8"偏差値（0 を入れると終わります）? ", "\x95\xCE\x8D\xB7\x92l\x81i0 \x82\xF0\x93\xFC\x82\xEA\x82\xE9\x82\xC6\x8FI\x82\xED\x82\xE8\x82\xDC\x82\xB7\x81j\x3F "},
    {TextId::kBeforeNumber, u8"上から ", "\x8F\xE3\x82\xA9\x82\xE7 "},
    {TextId::kAfterNumber, u8"% の位置です", "% \x82\xCC\x88\xCA\x92u\x82\xC5\x82\xB7"},
    {TextId::kFileNotFound, u8"ファイルが見つかりません", "\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1"},
    {TextId::kInvalidFileName, u8"不正なファイル名です", "\x95s\x90\xB3\x82\xC8\x83t\x83@\x83" "C\x83\x8B\x96\xBC\x82\xC5\x82\xB7"},
    {TextId::kTooManyOpenFiles, u8"オープンしたファイルが多すぎます", "\x83I\x81[\x83v\x83\x93\x82\xB5\x82\xBD\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x91\xBD\x82\xB7\x82\xAC\x82\xDC\x82\xB7"},
    {TextId::kAccessDenied, u8"ファイルへのアクセスが拒否されました", "\x83t\x83@\x83" "C\x83\x8B\x82\xD6\x82\xCC\x83" "A\x83N\x83Z\x83X\x82\xAA\x8B\x91\x94\xDB\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD"},
    {TextId::kReadBeyondEnd, u8"ファイルの末尾以降を読み込みました", "\x83t\x83@\x83" "C\x83\x8B\x82\xCC\x96\x96\x94\xF6\x88\xC8\x8D~\x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x82\xDC\x82\xB5\x82\xBD"},
    {TextId::kDiskFull, u8"ディスクがいっぱいです", "\x83" "f\x83" "B\x83X\x83N\x82\xAA\x82\xA2\x82\xC1\x82\xCF\x82\xA2\x82\xC5\x82\xB7"},
    {TextId::kNotANumber, u8"入力値が数値ではありません", "\x93\xFC\x97\xCD\x92l\x82\xAA\x90\x94\x92l\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"},
    {TextId::kIoErrorWithCode, u8"I/O エラー (%d)", "I/O \x83G\x83\x89\x81[ (%d)"},
    {TextId::kFloatingOverflow, u8"浮動小数点数のオーバーフロー", "\x95\x82\x93\xAE\x8F\xAC\x90\x94\x93_\x90\x94\x82\xCC\x83I\x81[\x83o\x81[\x83t\x83\x8D\x81["},
    {TextId::kFloatingInvalid, u8"不正な浮動小数点数演算命令", "\x95s\x90\xB3\x82\xC8\x95\x82\x93\xAE\x8F\xAC\x90\x94\x93_\x90\x94\x89\x89\x8EZ\x96\xBD\x97\xDF"},
    {TextId::kReportFormat, u8"%sがモジュール %s の %p で発生しました。\n%s%s", "%s\x82\xAA\x83\x82\x83W\x83\x85\x81[\x83\x8B %s \x82\xCC %p \x82\xC5\x94\xAD\x90\xB6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81" "B\x0A%s%s"},
// END GENERATED texts
};
// clang-format on

// The table is indexed by TextId, and the dialogue's texts have the lengths
// that its fields and buffers are laid out for.
constexpr bool InIdOrder() {
  // Each row's id must equal its index, because GetText indexes the array by the id's value with
  // no search; a row that is missing or out of order would hand out the wrong text.
  for (int i = 0; i < static_cast<int>(std::size(kTexts)); ++i) {
    if (static_cast<int>(kTexts[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "kTexts must list the texts in TextId order");
// Only the Shift-JIS forms are measured, since those are the bytes the dialogue lays out; a
// regenerated text of any other length fails compilation instead of shifting the output.
static_assert(kTexts[static_cast<int>(TextId::kTitle)].shift_jis.size() == 22);
static_assert(kTexts[static_cast<int>(TextId::kPrompt)].shift_jis.size() == 34);
static_assert(kTexts[static_cast<int>(TextId::kBeforeNumber)].shift_jis.size() == 7);
static_assert(kTexts[static_cast<int>(TextId::kAfterNumber)].shift_jis.size() == 12);

}  // namespace

const Text& GetText(TextId id) {
  // No bounds check is made: id must be one of the enumerators, each of which has its own row by
  // the order check above.
  return kTexts[static_cast<int>(id)];
}

std::string_view DialogueText(TextId id, TextEncoding encoding) {
  const Text& text = GetText(id);
  if (encoding == TextEncoding::kShiftJis) return text.shift_jis;
  // The UTF-8 form is viewed as plain chars so that both encodings come back as the same view
  // type; any encoding other than kShiftJis gets the readable form.
  return {reinterpret_cast<const char*>(text.readable.data()), text.readable.size()};
}

}  // namespace deviation_rank
