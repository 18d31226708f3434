// English beside Japanese: one table that pairs every message text the system shows
// (error details, load messages, the shell's message boxes) with its English, and the
// glossing of a whole shown text. The Japanese texts themselves are never changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ks700 {

struct GlossEntry {
  const char16_t* japanese;  // the format text as the system writes it (%d, %s, %g, %04x)
  const char16_t* english;   // the same conversions, in the same order
};

std::span<const GlossEntry> GlossTable();

// The English of a shown text: every message found in it is replaced by its English with
// the filled-in values carried over (a token code is named by its keyword where it has
// one); everything else (the listing excerpt, line breaks) is kept as it is.
std::u16string GlossText(std::u16string_view shown_text);

// What a token code stands for, with the code: "MOD (code 000e)", "')' (code 0029)".
std::u16string TokenPhrase(std::int32_t code);

// GlossText as UTF-8, for front ends that print.
std::string EnglishGloss(std::u16string_view shown_text);

}  // namespace ks700
