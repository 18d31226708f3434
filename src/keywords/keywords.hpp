// The keywords: each spelling's code, kind and handler in one table (keywords.cpp),
// the hash buckets built from it, and the dispatch that EvaluatePrimary hands every
// keyword to. Above the statement handlers and functions it calls; they call the
// evaluator again, the one recursion meant to run back down.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "machine/machine.hpp"

namespace ks700::keywords {

// The buckets the scanner reads, filled once before the first listing.
void BuildKeywordTable(Machine& m);

// The name a code has first in the table ("MOD" for 14, "KEY" for 271), nullptr for a
// code no keyword has. For messages and listings shown to people, never for scanning.
const char16_t* KeywordName(std::int32_t code);
// Whether `word` (any case) is one of the spellings of `code`.
bool IsKeywordSpelling(std::u16string_view word, std::int32_t code);
// Every spelling of the table that starts with a letter, in the table's order: what an
// editor highlights as a keyword.
std::vector<std::u16string_view> KeywordSpellings();

// Runs the handler of token t and applies what the primary level does after it.
// Codes with no handler end in the unexpected-item error.
double DispatchKeyword(Machine& m, int t);

// Skips the rest of the statement: up to the line's end, or past the next ':'.
void SkipStatement(Machine& m);

}  // namespace ks700::keywords
