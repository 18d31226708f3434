// Keyword hash and buckets: the 4500 buckets that turn a keyword's hash into its token
// code. The table of keywords (keywords/) fills them once; read-only afterwards.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.hpp"

namespace ks700::store {

// h = (h * 7) XOR c over the units, upper-case letters lowered first; wraps at 32 bits.
constexpr std::int32_t KeywordHash(const char16_t* text) {
  std::uint32_t h = 0;
  for (; *text != 0; ++text) {
    char16_t c = *text;
    if (c >= u'A' && c <= u'Z') c += 32;
    h = (h * 7u) ^ c;
  }
  return static_cast<std::int32_t>(h);
}

constexpr std::int32_t KeywordBucket(std::int32_t h) {
  return h % kKeywordBuckets;
}

// Whether `word` in any case is `name` (written in upper case).
bool SameSpelling(std::u16string_view word, std::u16string_view name);

// Code for a name whose hash is h; `word` is the name as collected (lower case), used
// only in the buckets that hold two keywords. 0 when the bucket is empty.
std::int32_t LookupKeyword(const Machine& m, std::int32_t h, const char16_t* word);

}  // namespace ks700::store
