// The help pages of ks700-cli and of the desktop program ks700: what their --help prints
// and what their man pages say, from the same tables.
#pragma once

#include "help-page.hpp"

namespace ks700::help {

const Page& CliPage();
const Page& WindowPage();

}  // namespace ks700::help
