// The trace view as data: what the TRACE and TRACE2 windows and the error-detail dialog
// show, with their captions, labels and the places of their fields. The session keeps
// the texts up to date; the windows themselves live in the front ends.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace ks700 {

inline constexpr char16_t kTraceCaption[] = u"■TRACE";
inline constexpr char16_t kTrace2Caption[] = u"■TRACE2";
inline constexpr char16_t kTracePositionHeading[] = u"▼リスト実行位置 ( execution position )";
inline constexpr char16_t kTracePositionHeadingEnglish[] =
    u"▼Listing run position ( execution position )";
inline constexpr char16_t kTraceVariableHeading[] = u"▼変数領域 ( variable )";
inline constexpr char16_t kTraceVariableHeadingEnglish[] = u"▼Variable area ( variable )";
inline constexpr char16_t kTraceLastLabel[] = u"LAST：";
inline constexpr char16_t kTraceLastLabelEnglish[] = u"LAST:";
inline constexpr char16_t kTraceNextLabel[] = u"NEXT：";
inline constexpr char16_t kTraceNextLabelEnglish[] = u"NEXT:";
inline constexpr char16_t kTraceDollarLabel[] = u"$：";
inline constexpr char16_t kTraceDollarLabelEnglish[] = u"$:";
inline constexpr char16_t kTraceContextLabel[] = u"★";
inline constexpr char16_t kTraceExtendedButton[] = u"拡張変数 ( extended variable )";
inline constexpr char16_t kTraceExtendedButtonEnglish[] =
    u"Extended variables ( extended variable )";
inline constexpr char16_t kTraceUnassigned[] = u"-------";  // a variable field after a clear
inline constexpr char16_t kScanMark = u'\u25C6';            // the black diamond
inline constexpr int kTraceTextUnits = 1024;                // NEXT and LAST, with their 0

// Window sizes and the place of each field, in dialog units (dialog font at 9 points).
inline constexpr int kTraceWidth = 214, kTraceHeight = 203;
inline constexpr int kTrace2Width = 215, kTrace2Height = 129;
struct TraceFieldPlace {
  int id, x, y, width, height;
};
inline constexpr TraceFieldPlace kTraceLastField = {1008, 27, 12, 171, 18};
inline constexpr TraceFieldPlace kTraceNextField = {1004, 27, 31, 171, 18};
inline constexpr TraceFieldPlace kTraceDollarField = {1005, 16, 65, 183, 14};
inline constexpr TraceFieldPlace kTraceContextField = {1012, 176, 162, 24, 14};
inline constexpr TraceFieldPlace kTraceExtendedField = {1, 16, 184, 183, 14};
inline constexpr TraceFieldPlace kTrace2Field = {1011, 7, 7, 203, 115};
// The field of A to Z (slot 0 to 25): six rows, five columns of 40 units.
TraceFieldPlace TraceVariableField(int slot);
// "A：" to "Z：".
std::u16string TraceVariableLabel(int slot);

// The device's special characters as the string-constant escapes, in lower case ("\pi"),
// a backslash doubled; every other unit unchanged.
std::u16string EscapeForDisplay(std::u16string_view text);
// A number as "%g" writes it.
std::u16string TraceNumberText(double value);
// The name of a StatementContext ("TOP", "PRT", ...), empty for the engine's own values.
std::u16string_view ContextName(int statement_context);

// The texts of the TRACE window, kept between refreshes as the window's fields keep them.
struct TraceWindowTexts {
  std::u16string last, next, dollar, context;
  std::array<std::u16string, 26> variables;

  // Clear (on opening, at RUN, after VAC): NEXT, LAST and $ empty, A to Z "-------".
  void Clear();
};

// The error-detail dialog: caption, size, and the text with its line ends as line feeds.
inline constexpr char16_t kErrorDetailCaption[] = u"■エラー詳細情報 ( ERR ! for details )";
inline constexpr char16_t kErrorDetailCaptionEnglish[] = u"■Error details ( ERR ! for details )";
inline constexpr int kErrorDetailWidth = 271, kErrorDetailHeight = 143;

}  // namespace ks700
