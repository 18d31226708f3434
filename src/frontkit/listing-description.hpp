// The one-line description a listing carries at its top: a REM statement on its first
// numbered line, as the bundled examples have. Front ends list examples by it; it is
// read from the text alone, without loading the listing.
#pragma once

#include <string>
#include <string_view>

namespace ks700 {

// The text after REM on the listing's first numbered line, blanks trimmed; empty when
// that line is not a REM (or the text has no numbered line).
std::u16string ListingDescription(std::u16string_view text);

}  // namespace ks700
