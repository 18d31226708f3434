// Program help: the printers of a page, filled to the terminal's width for --help and
// in the man macros for the man page.
#include "help-page.hpp"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace ks700::help {

namespace {

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  while (true) {
    std::size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string_view::npos ? to : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// Words of a line, but a bracketed group of a synopsis ("[--key-mode device|ascii]")
// stays one word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    char c = i < line.size() ? line[i] : ' ';
    if (c == ' ' && depth == 0) {
      if (start != std::string_view::npos) words.push_back(line.substr(start, i - start));
      start = std::string_view::npos;
      continue;
    }
    if (start == std::string_view::npos) start = i;
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
  }
  return words;
}

// Columns a UTF-8 text takes: one per character.
std::size_t Columns(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Fills one line's words from `column` on; lines after the first start at `indent`.
void Fill(std::string& out, std::string_view line, std::size_t column, std::size_t indent) {
  std::size_t at = column;
  bool first = true;
  for (std::string_view w : Words(line)) {
    std::size_t width = Columns(w);
    if (!first && at + 1 + width > static_cast<std::size_t>(kHelpWidth)) {
      out += "\n" + std::string(indent, ' ');
      at = indent;
      first = true;
    }
    if (!first) {
      out += ' ';
      ++at;
    }
    out += w;
    at += width;
    first = false;
  }
  out += '\n';
}

// A text's lines, each filled at `indent`; an empty line stays a blank line.
void FillText(std::string& out, std::string_view text, std::size_t indent) {
  for (std::string_view line : Split(text, '\n')) {
    if (line.empty()) {
      out += '\n';
      continue;
    }
    out += std::string(indent, ' ');
    Fill(out, line, indent, indent);
  }
}

// ---- the man page ----------------------------------------------------------------------

// One character of text for troff: the escape character doubled, anything beyond ASCII
// by its code point, so that no reader depends on the input encoding.
std::string Escape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      std::uint32_t cp = c & (0x3F >> extra);
      for (int k = 0; k < extra && i + 1 < text.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
      char code[16];
      std::snprintf(code, sizeof code, "\\[u%04X]", static_cast<unsigned>(cp));
      out += code;
    }
  }
  return out;
}

bool IsOption(std::string_view w) {
  return w.size() > 1 && w[0] == '-' && w[1] != ' ';
}

bool IsPlaceholder(std::string_view w) {
  if (w.empty()) return false;
  for (char c : w)
    if (!((c >= 'A' && c <= 'Z') || c == '_')) return false;
  return true;
}

// A word of a term or a synopsis: options, commands and key names bold, placeholders
// (FILE, N) italic; the brackets, bars and blanks between them plain.
std::string MarkWord(std::string_view w) {
  constexpr std::string_view kPlain = "[]| ";
  std::string out;
  std::size_t i = 0;
  while (i < w.size()) {
    std::size_t j = i;
    while (j < w.size() && kPlain.find(w[j]) != std::string_view::npos) ++j;
    out += Escape(w.substr(i, j - i));
    i = j;
    while (j < w.size() && kPlain.find(w[j]) == std::string_view::npos) ++j;
    std::string_view part = w.substr(i, j - i);
    i = j;
    if (part.empty()) continue;
    if (IsPlaceholder(part))
      out += "\\fI" + Escape(part) + "\\fR";
    else if (IsOption(part) || part[0] == '{' || (part[0] >= 'a' && part[0] <= 'z'))
      out += "\\fB" + Escape(part) + "\\fR";
    else
      out += Escape(part);
  }
  return out;
}

std::string MarkTerm(std::string_view term, bool verbatim) {
  if (verbatim) return "\\fB" + Escape(term) + "\\fR";
  std::string out;
  for (std::string_view w : Words(term)) {
    if (!out.empty()) out += ' ';
    out += MarkWord(w);
  }
  return out;
}

// Running text: options in bold, everything else as it is.
std::string MarkText(std::string_view line) {
  std::string out;
  for (std::string_view w : Split(line, ' ')) {
    if (!out.empty()) out += ' ';
    std::string_view core = w;
    std::size_t lead = 0;
    while (lead < core.size() && (core[lead] == '(' || core[lead] == '[')) ++lead;
    std::size_t end = core.size();
    while (end > lead && std::string_view(").,;:]").find(core[end - 1]) != std::string_view::npos)
      --end;
    std::string_view option = core.substr(lead, end - lead);
    if (option.size() > 2 && option.substr(0, 2) == "--")
      out += Escape(core.substr(0, lead)) + "\\fB" + Escape(option) + "\\fR" +
             Escape(core.substr(end));
    else
      out += Escape(w);
  }
  // A line that starts with a control character would be read as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// Lines of a text; an empty line starts a new paragraph with `paragraph`.
void ManText(std::string& out, std::string_view text, std::string_view paragraph) {
  bool first = true;
  for (std::string_view line : Split(text, '\n')) {
    if (line.empty()) {
      out += std::string(paragraph) + "\n";
      first = true;
      continue;
    }
    if (!first) out += ".br\n";
    out += MarkText(line) + "\n";
    first = false;
  }
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::string UsageText(const Page& page) {
  std::string out;
  bool first = true;
  for (std::string_view line : Split(page.synopsis, '\n')) {
    std::string lead = first ? "usage: " : "       ";
    // Continuation lines line up after the program and its command.
    std::vector<std::string_view> words = Words(line);
    std::size_t indent = lead.size();
    for (std::size_t k = 0; k < words.size() && k < 2 && words[k][0] != '[' && words[k][0] != '-';
         ++k)
      indent += words[k].size() + 1;
    out += lead;
    Fill(out, line, lead.size(), indent);
    first = false;
  }
  return out;
}

std::string HelpText(const Page& page) {
  std::string out = UsageText(page) + "\n";
  FillText(out, page.description, 0);
  for (const Section& s : page.sections) {
    out += "\n" + std::string(s.title) + ":\n";
    if (!s.text.empty()) {
      FillText(out, s.text, 2);
      if (!s.entries.empty()) out += "\n";
    }
    std::size_t column = 2 + static_cast<std::size_t>(s.term_width);
    for (const Entry& e : s.entries) {
      out += "  " + std::string(e.term);
      std::size_t at = 2 + Columns(e.term);
      bool first = true;
      for (std::string_view line : Split(e.text, '\n')) {
        if (first && at + 1 > column) {
          out += "\n";
          at = 0;
        }
        if (!first) at = 0;
        out += std::string(column - at, ' ');
        Fill(out, line, column, column);
        first = false;
      }
    }
  }
  return out;
}

std::string ManPage(const Page& page, std::string_view version, std::string_view date) {
  std::string out;
  out += ".\\\" Written by ks700's man page generator from the program's --help; do not edit.\n";
  out += ".TH " + Escape(Upper(page.name)) + " 1 \"" + std::string(date) + "\" \"ks700 " +
         std::string(version) + "\" \"User Commands\"\n";
  out += ".SH NAME\n" + Escape(page.name) + " \\- " + Escape(page.summary) + "\n";
  out += ".SH SYNOPSIS\n";
  bool first = true;
  for (std::string_view line : Split(page.synopsis, '\n')) {
    if (!first) out += ".br\n";
    std::string marked;
    for (std::string_view w : Words(line)) {
      if (!marked.empty()) marked += ' ';
      marked += MarkWord(w);
    }
    out += marked + "\n";
    first = false;
  }
  out += ".SH DESCRIPTION\n";
  ManText(out, page.description, ".PP");
  for (const Section& s : page.sections) {
    out += ".SH " + Escape(Upper(s.title)) + "\n";
    if (!s.text.empty()) ManText(out, s.text, ".PP");
    for (const Entry& e : s.entries) {
      out += ".TP\n" + MarkTerm(e.term, s.verbatim) + "\n";
      ManText(out, e.text, ".IP");
    }
  }
  return out;
}

}  // namespace ks700::help
