// The window's command numbers, shared by the menu, the toolbar and the keys: the
// session's, where the keys ask for them too.
#pragma once

#include "ks700/keys.hpp"

namespace ks700::shell {
namespace command = ks700::command;
}  // namespace ks700::shell
