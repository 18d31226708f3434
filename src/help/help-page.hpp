// Program help: each program's page (synopsis, sections of terms and their texts) as
// data, printed by --help and written as the man page, so that the two cannot drift.
// Plain C++ over string views; knows nothing of the machine.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ks700::help {

// A term (an option with its argument, a key, a status) and what it does. In a text,
// '\n' starts a new line; the printers fill the words of each line to their width.
struct Entry {
  std::string_view term;
  std::string_view text;
};

struct Section {
  std::string_view title;  // "Options of run"; the man page writes it in capitals
  std::string_view text;   // before the entries; may be empty
  std::span<const Entry> entries;
  int term_width = 16;    // --help's column for the texts, after a two-space indent
  bool verbatim = false;  // entries' terms printed as they are (commands of examples)
};

struct Page {
  std::string_view name;      // the program, as it is called
  std::string_view summary;   // the man page's NAME line, after the dash
  std::string_view synopsis;  // the usage lines, each a call of the program
  std::string_view description;
  std::span<const Section> sections;
};

inline constexpr int kHelpWidth = 79;

// "usage: " and the synopsis, its lines under one another.
std::string UsageText(const Page& page);
// What --help prints: the usage, the description, then every section.
std::string HelpText(const Page& page);
// The man page in section 1, in the man macros.
std::string ManPage(const Page& page, std::string_view version, std::string_view date);

}  // namespace ks700::help
