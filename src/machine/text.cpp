// Text helpers: bounded UTF-16 copies, the message formatter and the UTF-8 edges.
#include "machine/text.hpp"

#include <cstdio>

namespace ks700 {

// Counts UTF-16 units rather than characters, so a surrogate pair counts as two. The text must be
// terminated.
std::size_t TextLength(const char16_t* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

// The bound is tested before the unit is read, so nothing at or past cap is touched. A result
// equal to cap means no terminator was found.
std::size_t TextLength(const char16_t* s, std::size_t cap) {
  std::size_t n = 0;
  while (n < cap && s[n] != 0) ++n;
  return n;
}

// Copies at most cap - 1 units and cuts the rest silently. The terminator is written whatever the
// length, so cap must be at least 1.
void CopyText(char16_t* dst, std::size_t cap, const char16_t* src) {
  std::size_t i = 0;
  for (; i + 1 < cap && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
}

// A view carries its own length and need not be terminated; a zero unit inside it is copied like
// any other.
void CopyText(char16_t* dst, std::size_t cap, std::u16string_view src) {
  std::size_t i = 0;
  for (; i + 1 < cap && i < src.size(); ++i) dst[i] = src[i];
  dst[i] = 0;
}

void AppendText(char16_t* dst, std::size_t cap, const char16_t* src) {
  // The bounded length keeps an unterminated dst from being overrun; it then comes back as n ==
  // cap and is left unchanged. Otherwise cap - n is at least 1, which CopyText needs for its
  // terminator.
  std::size_t n = TextLength(dst, cap);
  if (n >= cap) return;
  CopyText(dst + n, cap - n, src);
}

void AppendText(char16_t* dst, std::size_t cap, std::u16string_view src) {
  std::size_t n = TextLength(dst, cap);
  if (n >= cap) return;
  CopyText(dst + n, cap - n, src);
}

// The loop stops at the first difference or at the end of a, so the last comparison is true only
// when both texts ended together.
bool TextEquals(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

// The view borrows s, so it is valid only while that buffer lives and stays unchanged.
std::u16string_view View(const char16_t* s) {
  return std::u16string_view(s, TextLength(s));
}

namespace {

struct Writer {
  char16_t* out;
  std::size_t cap;
  std::size_t n = 0;
  void Put(char16_t c) {
    // Keeps one unit free, so n never passes cap - 1 and FormatMessage can always store its
    // terminator. Units that don't fit are dropped.
    if (n + 1 < cap) out[n++] = c;
  }
};

void PutNumber(Writer& w, long long value, bool hex, bool zero_pad, int width) {
  char digits[32];
  if (hex) {
    // wsprintfW's %x shows the 32-bit pattern of a negative int
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(value));
  } else {
    std::snprintf(digits, sizeof digits, "%lld", value);
  }
  int len = 0;
  while (digits[len] != 0) ++len;
  const char* p = digits;
  // The sign goes out before the zeros and uses up one column: -5 with width 4 gives "-005". With
  // space padding the sign stays next to the digits, "  -5".
  if (zero_pad && *p == '-') {
    w.Put(u'-');
    ++p;
    --len;
    --width;
  }
  for (int i = len; i < width; ++i) w.Put(zero_pad ? u'0' : u' ');
  for (; *p != 0; ++p) w.Put(static_cast<char16_t>(*p));
}

}  // namespace

// Each conversion except %% takes the next value, even when its kind doesn't match. A missing or
// mismatched value prints as 0 for d, x and g, and as nothing for c and s. Only d and x use the
// width and zero padding.
void FormatMessage(char16_t* out, std::size_t cap, const char16_t* format,
                   std::initializer_list<FormatArg> args) {
  if (cap == 0) return;
  Writer w{out, cap};
  auto next = args.begin();
  for (const char16_t* f = format; *f != 0; ++f) {
    if (*f != u'%') {
      w.Put(*f);
      continue;
    }
    ++f;
    if (*f == u'%') {
      w.Put(u'%');
      continue;
    }
    bool zero_pad = false;
    if (*f == u'0') {
      zero_pad = true;
      ++f;
    }
    int width = 0;
    while (*f >= u'0' && *f <= u'9') width = width * 10 + (*f++ - u'0');
    // The format ended inside a conversion; leaving here keeps the loop's ++f from stepping past
    // the terminator.
    if (*f == 0) break;
    const FormatArg* arg = next != args.end() ? &*next++ : nullptr;
    switch (*f) {
      case u'd':
        PutNumber(w, arg && arg->kind == FormatArg::kInteger ? arg->integer : 0, false, zero_pad,
                  width);
        break;
      case u'x':
        PutNumber(w, arg && arg->kind == FormatArg::kInteger ? arg->integer : 0, true, zero_pad,
                  width);
        break;
      case u'c':
        if (arg && arg->kind == FormatArg::kInteger) w.Put(static_cast<char16_t>(arg->integer));
        break;
      case u'g': {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%g",
                      arg && arg->kind == FormatArg::kReal ? arg->real : 0.0);
        for (const char* d = digits; *d != 0; ++d) w.Put(static_cast<char16_t>(*d));
        break;
      }
      case u's':
        if (arg && arg->kind == FormatArg::kText && arg->text)
          for (const char16_t* s = arg->text; *s != 0; ++s) w.Put(*s);
        break;
      default: w.Put(*f); break;
    }
  }
  out[w.n] = 0;
}

// ---- UTF-8 ---------------------------------------------------------------------------

namespace {

// Length of the valid UTF-8 sequence at p (1 to 4), or 0 when none starts there.
int ValidSequence(const unsigned char* p, std::size_t left, char32_t& cp) {
  unsigned char b = p[0];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  int len;
  char32_t min;
  if ((b & 0xE0) == 0xC0)
    len = 2, cp = b & 0x1F, min = 0x80;
  else if ((b & 0xF0) == 0xE0)
    len = 3, cp = b & 0x0F, min = 0x800;
  else if ((b & 0xF8) == 0xF0)
    len = 4, cp = b & 0x07, min = 0x10000;
  else
    return 0;
  if (left < static_cast<std::size_t>(len)) return 0;
  for (int i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  // Rejects overlong forms (C0 80 would give 0, below the minimum 0x80), values past Unicode's
  // end, and encoded surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void PutCodePoint(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves 0xF600, whose upper and lower ten bits give the pair D83D DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::u16string DecodeUtf8Lenient(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  // A leading UTF-8 byte order mark is skipped so that it doesn't become text.
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i = 3;
  while (i < n) {
    char32_t cp;
    int len = ValidSequence(p + i, n - i, cp);
    if (len == 0) {
      // A byte that starts no valid sequence becomes the unit of the same value, and only that
      // byte is consumed, so decoding can pick up again at the next one.
      out.push_back(static_cast<char16_t>(p[i]));
      ++i;
    } else {
      PutCodePoint(out, cp);
      i += len;
    }
  }
  return out;
}

// A leading FF FE selects little-endian UTF-16; anything else is decoded as UTF-8.
std::u16string DecodeListingBytes(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // Starts after the mark and takes whole pairs only, so an odd last byte is ignored.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return out;
  }
  return DecodeUtf8Lenient(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // Reverses the split in PutCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      // The extra ++i then skips the low half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      // A surrogate without its partner can't be encoded in UTF-8, so the replacement character
      // stands in for it.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  return DecodeUtf8Lenient(text);
}

}  // namespace ks700
