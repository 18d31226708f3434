// English beside Japanese for the session: token codes named by their keyword, and the
// English of a text the session handed to a front end, for the front ends that still
// ask by the shown text. Every English is formatted from the message's id and values
// (machine/messages.hpp); nothing here reads a Japanese text to find them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks700 {

// What a token code stands for, with the code: "MOD (code 000e)", "')' (code 0029)".
std::u16string TokenPhrase(std::int32_t code);

// Keeps the pair of a message the session showed or left to be shown (a host message, a
// load message), so that ShownTextEnglish can give its English back.
void NoteShownEnglish(std::u16string_view japanese, std::u16string_view english);

// The English of a whole shown text: that of a message noted lately, else that of a
// catalogue message that takes no values, else the text as it is (a text that has no
// Japanese, such as a file's name).
std::u16string ShownTextEnglish(std::u16string_view shown_text);

}  // namespace ks700
