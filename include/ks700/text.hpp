// UTF-16 text, as the system keeps it, to and from UTF-8, as files and terminals have it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks700 {

// Listing bytes to text: FF FE starts UTF-16 little-endian; anything else is decoded as
// UTF-8, a leading UTF-8 byte-order mark dropped, and every byte that does not begin a
// valid sequence taken as the unit of the same value. Never depends on the locale.
std::u16string DecodeListingBytes(const std::vector<std::uint8_t>& bytes);
std::u16string DecodeUtf8Lenient(std::string_view bytes);

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace ks700
