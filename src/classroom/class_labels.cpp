/*
 * Holds each ClassLabel's text three ways: Japanese as UTF-8, Japanese as Shift_JIS bytes, and
 * English. LabelText picks one of them by using the enum's value as an index into one constant
 * table. A compile-time check ties each row's position to its id.
 */
#include "classroom/class_labels.h"

#include <iterator>

namespace deviation_rank {

namespace {

// One row of the table: the label it names, then its text in each of the three forms.
struct Label {
  ClassLabel id;
  std::u8string_view japanese;
  std::string_view shift_jis;
  std::string_view english;
};

// clang-format off
constexpr Label kLabels[] = {
// BEGIN GENERATED class_labels (tools/gen_tables.py)
    {ClassLabel::kHensachi, u8"偏差値", "\x95\xCE\x8D\xB7\x92l", "hensachi"},
    {ClassLabel::kTopPercent, u8"上位%", "\x8F\xE3\x88\xCA%", "top_percent"},
    {ClassLabel::kRank, u8"順位", "\x8F\x87\x88\xCA", "rank"},
    {ClassLabel::kRankAmong, u8"人中の順位", "\x90l\x92\x86\x82\xCC\x8F\x87\x88\xCA", ""},
    {ClassLabel::kExactTail, u8"正規分布の上側確率%", "\x90\xB3\x8BK\x95\xAA\x95z\x82\xCC\x8F\xE3\x91\xA4\x8Am\x97\xA6%", "exact_normal_tail"},
    {ClassLabel::kTotal, u8"合計", "\x8D\x87\x8Cv", "total"},
    {ClassLabel::kSubject, u8"科目", "\x89\xC8\x96\xDA", "subject"},
    {ClassLabel::kCount, u8"人数", "\x90l\x90\x94", "count"},
    {ClassLabel::kMean, u8"平均", "\x95\xBD\x8B\xCF", "mean"},
    {ClassLabel::kSd, u8"標準偏差", "\x95W\x8F\x80\x95\xCE\x8D\xB7", "sd"},
    {ClassLabel::kLowest, u8"最低点", "\x8D\xC5\x92\xE1\x93_", "min"},
    {ClassLabel::kHighest, u8"最高点", "\x8D\xC5\x8D\x82\x93_", "max"},
    {ClassLabel::kMedian, u8"中央値", "\x92\x86\x89\x9B\x92l", "median"},
    {ClassLabel::kMissing, u8"欠測", "\x8C\x87\x91\xAA", "missing"},
    {ClassLabel::kNumberHeader, u8"番号", "\x94\xD4\x8D\x86", "number"},
// END GENERATED class_labels
};
// clang-format on

constexpr bool InIdOrder() {
  // Compares each row's id with its position, so a row that is moved or left out between others
  // fails the build.
  for (int i = 0; i < static_cast<int>(std::size(kLabels)); ++i) {
    if (static_cast<int>(kLabels[i].id) != i) return false;
  }
  return true;
}
// LabelText relies on this: it reads the row at the enum's value without searching.
static_assert(InIdOrder(), "kLabels must list the labels in ClassLabel order");

}  // namespace

std::string_view LabelText(ClassLabel label, bool japanese, TextEncoding encoding) {
  // The row's position equals the enum's value, as the static_assert requires, so kHensachi (0)
  // reads the first row.
  const Label& text = kLabels[static_cast<int>(label)];
  if (!japanese) return text.english;
  // The encoding matters only for Japanese; English text is the same in every encoding.
  if (encoding == TextEncoding::kShiftJis) return text.shift_jis;
  // Any encoding other than Shift_JIS gets the UTF-8 bytes, handed out as char because the stored
  // view holds char8_t.
  return {reinterpret_cast<const char*>(text.japanese.data()), text.japanese.size()};
}

}  // namespace deviation_rank
