// Keyword table: the 4500 buckets that turn a keyword's hash into its token code.
// Filled once by BuildKeywordTable; read-only afterwards. Stores codes, never texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.hpp"

namespace ks700::store {

// h = (h * 7) XOR c over the units, upper-case letters lowered first; wraps at 32 bits.
std::int32_t KeywordHash(const char16_t* text);

void BuildKeywordTable(Machine& m);
void RegisterKeyword(Machine& m, const char16_t* text, std::int32_t code);

// Code for a name whose hash is h; `word` is the name as collected (lower case), used
// only in the two buckets that hold two keywords. 0 when the bucket is empty.
std::int32_t LookupKeyword(const Machine& m, std::int32_t h, const char16_t* word);

// The name a code was first registered with ("MOD" for 14, "KEY" for 271), nullptr for a
// code no keyword has. For messages and listings shown to people, never for scanning.
const char16_t* KeywordName(std::int32_t code);
// Whether `word` (any case) is one of the spellings registered for `code`.
bool IsKeywordSpelling(std::u16string_view word, std::int32_t code);

}  // namespace ks700::store
