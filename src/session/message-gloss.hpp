// English beside Japanese for the session: token codes named by their keyword, for the
// English of the messages that quote one. Every English is formatted from the message's
// id and values (machine/messages.hpp); nothing here reads a Japanese text to find it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ks700 {

// What a token code stands for, with the code: "MOD (code 000e)", "')' (code 0029)".
std::u16string TokenPhrase(std::int32_t code);

}  // namespace ks700
