// Keyword lookup: a bucket read, and the text test in the buckets shared by two words.
#include "store/keyword-table.hpp"

namespace ks700::store {

bool SameSpelling(std::u16string_view word, std::u16string_view name) {
  if (name.size() != word.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char16_t c = word[i];
    if (c >= u'a' && c <= u'z') c -= 32;
    if (c != name[i]) return false;
  }
  return true;
}

std::int32_t LookupKeyword(const Machine& m, std::int32_t h, const char16_t* word) {
  // A name long enough to drive the hash negative is no keyword (all keywords hash
  // positive), and must not index outside the table.
  if (h < 0) return 0;
  std::int32_t b = KeywordBucket(h);
  // The bucket keeps the code registered last, as any unknown name there reads it; the
  // word it displaced is told apart by its text.
  for (const DisplacedKeyword& d : m.store.DisplacedKeywords)
    if (d.bucket == b && word != nullptr && SameSpelling(word, d.name)) return d.code;
  return m.store.KeywordTable[b];
}

}  // namespace ks700::store
