// Limits: every fixed size of the interpreter's records, in one place.
// Record layouts that files depend on are checked where the records are declared.
#pragma once

#include "ks700/values.hpp"

#include <cstddef>

namespace ks700 {

// kPageCount, the pages P0 to P9: in ks700/values.hpp.
inline constexpr int kLineSlotsPerPage = 512;  // LineSlot table of a page
inline constexpr int kLabelUnits = 8;          // up to 7 label digits and a 0
inline constexpr int kMaxLabelDigits = 7;
inline constexpr int kLoadMessageUnits = 512;

inline constexpr int kKeywordBuckets = 4500;
inline constexpr int kDisplacedKeywords = 2;  // CLEAR and SAVE_A share their buckets

inline constexpr int kItemTextUnits = 128;    // CurrentItem text: 127 units and a 0
inline constexpr int kWordBufferUnits = 256;  // last name or number read
inline constexpr int kMaxNameChars = 127;     // longer names are cut and read on
inline constexpr int kFormattedTextUnits = 256;

inline constexpr int kVariableSlots = 223;  // A-Z, 196 extended, $
inline constexpr int kLastArraySlot = 221;  // A(n) may reach slot 221
inline constexpr int kDollarSlot = 222;
inline constexpr int kSlotNameUnits = 4;
inline constexpr int kSlotTextUnits = 32;      // 31 characters and a 0
inline constexpr int kShortStringChars = 7;    // string constant into A$..Z$
inline constexpr int kDollarStringChars = 30;  // string constant into $

inline constexpr int kDisplayUnits = 512;  // 511 columns and a terminating 0
inline constexpr int kDisplayColumns = 511;
inline constexpr int kOutputColumns = 127;  // output never writes past column 126
inline constexpr int kLcdColumns = 12;

inline constexpr int kErrorDetailUnits = 1024;
inline constexpr int kErrorMessageCap = 256;  // the report starts at unit 256 at the latest
inline constexpr int kReportSourceUnits = 32;
inline constexpr int kMessageArguments = 3;  // the most values one message takes
inline constexpr int kMessageTextUnits =
    512;  // a text value kept for the English: as the LoadMessage

inline constexpr int kGosubEntries = 8;  // 7 used
inline constexpr int kGosubDepthLimit = 7;
inline constexpr int kForEntries = 4;
inline constexpr int kForDepthLimit = 4;

inline constexpr int kDataRecords = 512;
inline constexpr int kDataItemUnits = 64;  // 63 characters and a 0

inline constexpr int kKeyTextUnits = 16;
inline constexpr int kEditLineUnits = 128;
inline constexpr int kHistoryLines = 8;
inline constexpr int kHistoryUnits = 256;
inline constexpr int kCommandBufferUnits = 256;

}  // namespace ks700
