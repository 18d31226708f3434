// The message catalogue: every message the system shows, with the device's Japanese text
// and its English, in the order of its id. A raiser names the id and its values; both
// texts are formatted from them, so the English never has to be found from what was shown.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "machine/host.hpp"
#include "machine/limits.hpp"
#include "machine/text.hpp"

namespace ks700 {

namespace msg {

// ORDER CATALOGUE: the table in messages.cpp follows this order.
enum Id : std::uint16_t {
  kNone,
  // The error report that follows a message in the ErrorDetail.
  kReportHeading,
  kReportPage,
  kReportLine,
  kReportLabel,
  kReportSourceHeading,
  kReportSourceEnd,
  // Loading a listing and selecting a page.
  kNoListing,
  kNoPageNumber,
  kPageMarkerError,
  kDuplicatePage,
  kTooManyLines,
  kTooManyLabelDigits,
  kLineNumberError,
  kDuplicateLineNumber,
  kPageMarkerSyntax,
  kLineSyntax,
  kFileOpenError,
  kHeapAllocError,
  kPageNotInUse,
  // DATA, READ and RESTORE.
  kTooManyData,
  kDataInvalidNotation,
  kNoDataLine,
  kDataTypeMismatch,
  kReadNeedsArgument,
  kReadArgumentVariable,
  kNoDataToRead,
  kRestoreStringVariable,
  kRestoreString,
  kRestoreLineNotFound,
  // Run states, jumps, loops, INPUT, MODE and SET.
  kNoListingLoaded,
  kGotoPageNumber,
  kGotoPageNumericVariable,
  kGotoPageRange,
  kGotoPageNotInUse,
  kGotoLineNotFound,
  kGotoArgument,
  kGosubPageNumber,
  kGosubPageNumericVariable,
  kGosubPageRange,
  kGosubPageNotInUse,
  kGosubLineNotFound,
  kGosubArgument,
  kOnPageNumber,
  kOnPageNumericVariable,
  kOnPageRange,
  kOnPageNotInUse,
  kOnLineNotFound,
  kOnArgument,
  kGosubNestingLimit,
  kRunLineNotFound,
  kRunArgumentNumber,
  kReturnOutsideNesting,
  kForCounterNumericVariable,
  kForCounterNeedsStart,
  kForCounterStringVariable,
  kForCounterString,
  kToStringVariable,
  kToString,
  kStepStringVariable,
  kStepString,
  kForNestingLimit,
  kNoForNesting,
  kNextArgumentNumericVariable,
  kNextOutsideNesting,
  kNextAcrossPages,
  kInputNotNumber,
  kInputNeedsVariable,
  kModeNeedsArgument,
  kModeArgumentNumber,
  kModeArgumentRange,
  kSetDigitsNumber,
  kFixedPointDigitsRange,
  // The evaluator, the scanner, number formatting and PRINT.
  kUnexpectedSemicolon,
  kNoRightSide,
  kSidesDifferInType,
  kAssignToNumber,
  kAssignToString,
  kStringVariableToNumericVariable,
  kStringToNumericVariable,
  kNumberToStringVariable,
  kNumericVariableToStringVariable,
  kNoLeftSide,
  kUnexpectedToken,
  kDigitsOverflow,
  kUnexpectedHash,
  kUnexpectedThen,
  kStringSubtraction,
  kStringMultiplication,
  kDivisionByZero,
  kStringVariableAsNumber,
  kStrNeedsParenthesis,
  kStrStringVariableArgument,
  kStrStringArgument,
  kPrintUnexpectedToken,
  kPrintArgumentError,
  kUnexpectedWord,
  kTwoDecimalPoints,
  kTooManyDigits,
  kArrayOutOfRange,
  kArrayOverLimit,
  kStringReadError,
  // The numeric functions.
  kSinNeedsArgument,
  kSinStringArgument,
  kSinRangeDeg,
  kSinRangeRad,
  kSinRangeGra,
  kCosNeedsArgument,
  kCosStringArgument,
  kCosRangeDeg,
  kCosRangeRad,
  kCosRangeGra,
  kTanNeedsArgument,
  kTanStringArgument,
  kTanRangeDeg,
  kTanRangeRad,
  kTanRangeGra,
  kAsnNeedsArgument,
  kAsnStringArgument,
  kAsnRange,
  kAcsNeedsArgument,
  kAcsStringArgument,
  kAcsRange,
  kAtnNeedsArgument,
  kAtnStringArgument,
  kHypSinNeedsArgument,
  kHypSinStringArgument,
  kHypSinRange,
  kHypCosNeedsArgument,
  kHypCosStringArgument,
  kHypCosRange,
  kHypTanNeedsArgument,
  kHypTanStringArgument,
  kHypAsnNeedsArgument,
  kHypAsnStringArgument,
  kHypAsnRange,
  kHypAcsNeedsArgument,
  kHypAcsStringArgument,
  kHypAcsRange,
  kHypAtnNeedsArgument,
  kHypAtnStringArgument,
  kHypAtnRange,
  kSqrtNeedsArgument,
  kSqrtStringArgument,
  kSqrtRange,
  kExpNeedsArgument,
  kExpStringArgument,
  kExpRange,
  kLnNeedsArgument,
  kLnStringArgument,
  kLnRange,
  kLogNeedsArgument,
  kLogStringArgument,
  kLogRange,
  kIntNeedsArgument,
  kIntStringArgument,
  kFracNeedsArgument,
  kFracStringArgument,
  kAbsNeedsArgument,
  kAbsStringArgument,
  kSgnNeedsArgument,
  kSgnStringArgument,
  // RND, REC, POL, NPR, NCR, FACT, the coordinates and GLOAD.
  kRndNeedsParenthesis,
  kRndNumericVariableArgument,
  kRndNumberArgument,
  kRndTooFewArguments,
  kRecNeedsParenthesis,
  kRecNumericVariableArgument,
  kRecNumberArgument,
  kRecTooFewArguments,
  kPolNeedsParenthesis,
  kPolNumericVariableArgument,
  kPolNumberArgument,
  kPolTooFewArguments,
  kNprNeedsParenthesis,
  kNprNumericVariableArgument,
  kNprNumberArgument,
  kNprTooFewArguments,
  kNprArgumentRange,
  kNcrNeedsParenthesis,
  kNcrNumericVariableArgument,
  kNcrNumberArgument,
  kNcrTooFewArguments,
  kNcrArgumentRange,
  kRndNotClosed,
  kFactNeedsArgument,
  kFactStringArgument,
  kEoxNeedsArgument,
  kEoxStringArgument,
  kEoyNeedsArgument,
  kEoyStringArgument,
  kCurNeedsArgument,
  kCurStringArgument,
  kGloadStringVariableArgument,
  kGloadStringArgument,
  // Sound.
  kBeepsNeedsArguments,
  kBeepArgumentRange,
  kOctaveRange,
  kNoteRange,
  // The string and conversion functions.
  kMidStartOutside,
  kMidEndOutside,
  kMidNoArgument,
  kMidNumericVariableArgument,
  kMidNumberArgument,
  kDegNoArgument,
  kDegStringVariableArgument,
  kDegStringArgument,
  kDmsNoArgument,
  kDmsStringVariableArgument,
  kDmsStringArgument,
  kHexNumericVariableArgument,
  kHexNumberArgument,
  kCsrNeedsArgument,
  kCsrStringArgument,
  kCsrNegative,
  kCsrRange,
  kLenNeedsParenthesis,
  kLenNumericVariableArgument,
  kLenNumberArgument,
  kLenNotClosed,
  kValNeedsParenthesis,
  kValStringVariableArgument,
  kValNumericStringArgument,
  kValNotNumericString,
  kValNotClosed,
  kMidNeedsParenthesis,
  kMidStartBelowOne,
  kMidNotClosed,
  kDegNeedsParenthesis,
  kSexagesimalRange,
  kDmsNeedsParenthesis,
  kHexNeedsParenthesis,
  // Screen capture and character sheets.
  kCaptureNamesTaken,
  kSheetFileNotFound,
  kSheetNotBmp,
  kSheetNot256Colours,
  kSheetNot512x480,
  // The settings file and the settings dialog.
  kIniWriteError,
  kSettingsPageUnsuitable,
  kSettingsIntervalUnsupported,
  kDialogIntervalUnsupported,
  kSettingsZoomUnsuitable,
  kSettingsExponentUnsuitable,
  kDecimalsUnsuitable,
  kSettingsFixedPointUnsuitable,
  kDialogExponentUnsuitable,
  kDialogFixedPointUnsuitable,
  kDialogVolumeUnsuitable,
  // The desktop window.
  kTimerFailed,
  kNoEditorSet,
  kNoListingFileSet,
  kEditorNotStarted,
  kCount
};

}  // namespace msg

struct MessageEntry {
  msg::Id id;
  const char16_t* japanese;  // byte for byte as the device writes it, with its conversions
  const char16_t* english;   // the same conversions in the same order
};

std::span<const MessageEntry> MessageCatalogue();
const char16_t* JapaneseFormat(msg::Id id);
const char16_t* EnglishFormat(msg::Id id);

// A message as it was raised: its id and a copy of its values, kept beside the text it
// was shown as, so that its English can be written later from the same values.
struct MessageValue {
  FormatArg::Kind kind = FormatArg::kInteger;
  long long integer = 0;
  double real = 0;
  char16_t text[kMessageTextUnits] = {};
};
struct MessageRecord {
  msg::Id id = msg::kNone;
  int count = 0;
  MessageValue values[kMessageArguments];
};

MessageRecord RecordMessage(msg::Id id, std::initializer_list<FormatArg> args = {});

// What a token code stands for in English ("MOD (code 000e)"); the keyword table sits
// above this layer, so the caller hands it in.
using TokenNamer = std::u16string (*)(std::int32_t code);

std::u16string FormatJapanese(const MessageRecord& r);
// The English; each %x value (a token code) is written by name_token, or as the number
// when none is given (no host message carries a token code).
std::u16string FormatEnglish(const MessageRecord& r, TokenNamer name_token = nullptr);

// A message box of the host with both texts of the message.
void ShowMessage(Host& host, msg::Id id, std::initializer_list<FormatArg> args = {});

}  // namespace ks700
