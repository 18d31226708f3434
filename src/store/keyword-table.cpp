// Keyword table: registrations in their fixed order, hashing and lookup.
#include "store/keyword-table.hpp"

#include <array>

#include "machine/text.hpp"

namespace ks700::store {

namespace {

struct Registration {
  const char16_t* text;
  std::int32_t code;
};

// ORDER REGISTRATION: later entries overwrite earlier ones in a shared bucket.
constexpr std::array<Registration, 105> kRegistrations = {{
    {u"BREAK", 511},   {u"BREAKA", 510},  {u"=", 256},        {u"-", 10},       {u"+", 11},
    {u"*", 12},        {u"/", 13},        {u"&", 15},         {u"|", 16},       {u"^", 17},
    {u"~", 18},        {u"MOD", 14},      {u"SIN", 257},      {u"COS", 258},    {u"TAN", 259},
    {u"ASN", 260},     {u"ACS", 261},     {u"ATN", 262},      {u"SQR", 263},    {u"EXP", 264},
    {u"LN", 265},      {u"LOG", 266},     {u"INT", 267},      {u"FRAC", 268},   {u"ABS", 269},
    {u"SGN", 284},     {u"CSR", 270},     {u"KEY", 271},      {u"KEY$", 271},   {u"LEN", 272},
    {u"MID", 273},     {u"MID$", 273},    {u"VAL", 274},      {u"STR$", 287},   {u"PI", 19},
    {u"EX", 279},      {u"EM", 286},      {u"RAN#", 278},     {u"RND", 277},    {u"DEG", 288},
    {u"DMS$", 289},    {u"HEX$", 290},    {u"HYPSIN", 291},   {u"HYPCOS", 292}, {u"HYPTAN", 293},
    {u"HYPASN", 294},  {u"HYPACS", 295},  {u"HYPATN", 296},   {u"REC", 297},    {u"POL", 298},
    {u"FACT", 299},    {u"NPR", 300},     {u"NCR", 301},      {u"EOX", 302},    {u"EOY", 303},
    {u"CUR", 304},     {u"\u0087", 19},   {u"\u008D", 279},   {u"\u009C", 286}, {u"INPUT", 515},
    {u"PRINT", 516},   {u"GOTO", 517},    {u"FOR", 518},      {u"TO", 542},     {u"STEP", 543},
    {u"NEXT", 519},    {u"IF", 520},      {u"THEN", 521},     {u"GOSUB", 522},  {u"RETURN", 523},
    {u"STOP", 524},    {u"END", 525},     {u"RUN", 526},      {u"LIST", 527},   {u"LIST_A", 528},
    {u"MODE", 529},    {u"SET", 530},     {u"VAC", 531},      {u"REM", 544},    {u"CLEAR", 532},
    {u"CLEAR_A", 533}, {u"DEFM", 534},    {u"SAVE", 535},     {u"SAVE_A", 536}, {u"LOAD", 537},
    {u"LOAD_A", 538},  {u"PUT", 539},     {u"GET", 540},      {u"VER", 541},    {u"VERIFY", 541},
    {u"BEEP", 545},    {u"COMMAND", 546}, {u"BEEPWAIT", 547}, {u"BEEPS", 548},  {u"LET", 550},
    {u"PASS", 549},    {u"ON", 551},      {u"DATA", 552},     {u"READ", 553},   {u"RESTORE", 554},
    {u"DIM", 555},     {u"READ#", 556},   {u"RESTORE#", 557}, {u"WRITE#", 558}, {u"GLOAD", 559},
}};

// Two buckets hold two keywords each (CLEAR and CLEAR_A in 1963, SAVE_A and BEEPS in
// 1951). The bucket keeps the code registered last, as any unknown name there reads it;
// the keyword it displaced is told apart by its text, so a plain bucket read stays the
// rule everywhere else.
struct DisplacedKeyword {
  std::int32_t bucket;
  const char16_t* lower_text;
  std::int32_t code;
};
constexpr std::array<DisplacedKeyword, 2> kDisplaced = {{
    {1963, u"clear", 532},
    {1951, u"save_a", 536},
}};

std::int32_t Bucket(std::int32_t h) {
  return h % kKeywordBuckets;
}

}  // namespace

std::int32_t KeywordHash(const char16_t* text) {
  std::uint32_t h = 0;
  for (; *text != 0; ++text) {
    char16_t c = *text;
    if (c >= u'A' && c <= u'Z') c += 32;
    h = (h * 7u) ^ c;
  }
  return static_cast<std::int32_t>(h);
}

void RegisterKeyword(Machine& m, const char16_t* text, std::int32_t code) {
  std::int32_t h = KeywordHash(text);
  m.store.KeywordTable[Bucket(h)] = code;
}

void BuildKeywordTable(Machine& m) {
  for (auto& b : m.store.KeywordTable) b = 0;
  for (const auto& r : kRegistrations) RegisterKeyword(m, r.text, r.code);
}

const char16_t* KeywordName(std::int32_t code) {
  for (const auto& r : kRegistrations)
    if (r.code == code) return r.text;
  return nullptr;
}

bool IsKeywordSpelling(std::u16string_view word, std::int32_t code) {
  for (const auto& r : kRegistrations) {
    if (r.code != code) continue;
    std::u16string_view name = r.text;
    if (name.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      char16_t c = word[i];
      if (c >= u'a' && c <= u'z') c -= 32;
      same = c == name[i];
    }
    if (same) return true;
  }
  return false;
}

std::int32_t LookupKeyword(const Machine& m, std::int32_t h, const char16_t* word) {
  // A name long enough to drive the hash negative is no keyword (all keywords hash
  // positive), and must not index outside the table.
  if (h < 0) return 0;
  std::int32_t b = Bucket(h);
  std::int32_t code = m.store.KeywordTable[b];
  if (code == token::kClearA || code == token::kBeeps) {
    for (const auto& d : kDisplaced)
      if (d.bucket == b && word != nullptr && TextEquals(word, d.lower_text)) return d.code;
  }
  return code;
}

}  // namespace ks700::store
