// The description line of a listing: the REM on its first numbered line.
#include "listing-description.hpp"

namespace ks700 {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r';
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
         c == u'#';
}
char16_t Upper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
}

std::u16string_view Trimmed(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The statement text of a numbered line, or nothing when the line is not one; the label
// ends at a TAB or blank as the loader wants it.
bool StatementOf(std::u16string_view line, std::u16string_view& statement) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  std::size_t digits = i;
  while (i < line.size() && IsDigit(line[i])) ++i;
  if (i == digits || i == line.size() || (line[i] != u' ' && line[i] != u'\t')) return false;
  statement = line.substr(i);
  return true;
}

}  // namespace

std::u16string ListingDescription(std::u16string_view text) {
  if (!text.empty() && text.front() == u'\uFEFF') text.remove_prefix(1);
  while (!text.empty()) {
    std::size_t end = text.find(u'\n');
    std::u16string_view line = text.substr(0, end);
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    std::u16string_view statement;
    if (!StatementOf(line, statement)) continue;
    statement = Trimmed(statement);
    // REM must stand as a whole word, as the scanner reads it: REMARK is another name.
    if (statement.size() < 3 || Upper(statement[0]) != u'R' || Upper(statement[1]) != u'E' ||
        Upper(statement[2]) != u'M' || (statement.size() > 3 && IsNameChar(statement[3])))
      return {};
    return std::u16string(Trimmed(statement.substr(3)));
  }
  return {};
}

}  // namespace ks700
