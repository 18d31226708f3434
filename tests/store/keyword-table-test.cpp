// Keyword table: hashes, buckets, shared buckets and lookups by name.
#include <gtest/gtest.h>

#include "machine/text.hpp"
#include "store/keyword-table.hpp"
#include "support/machine-fixture.hpp"

namespace ks700::test {
namespace {

class KeywordTableTest : public MachineTest {
 protected:
  // The name goes along with its hash because keywords can share a bucket; callers give it in
  // lower case, as nothing here folds it.
  int Lookup(const char16_t* lower_name) {
    return store::LookupKeyword(m, store::KeywordHash(lower_name), lower_name);
  }
};

TEST_P(KeywordTableTest, HashOfSinAndItsBucket) {
  EXPECT_EQ(store::KeywordHash(u"sin"), 6010);
  // Letter case leaves the hash alone, so both spellings land in bucket 6010 - 4500 = 1510.
  EXPECT_EQ(store::KeywordHash(u"SIN"), 6010);
  EXPECT_EQ(store::KeywordHash(u"sin") % 4500, 1510);
}

TEST_P(KeywordTableTest, BucketsOfKnownKeywords) {
  struct Case {
    const char16_t* text;
    int bucket;
  };
  // Three pairs collide here, such as SAVE_A and BEEPS in 1951; a single character lands on its
  // own code, 0x87 being 135.
  for (const Case& c :
       {Case{u"PRINT", 645}, Case{u"GOTO", 2937}, Case{u"IF", 697}, Case{u"LET", 4483},
        Case{u"BEEPWAIT", 4395}, Case{u"\u0087", 135}, Case{u"CLEAR", 1963}, Case{u"CLEAR_A", 1963},
        Case{u"SAVE_A", 1951}, Case{u"BEEPS", 1951}, Case{u"-", 45}, Case{u"KEY", 45}}) {
    EXPECT_EQ(store::KeywordHash(c.text) % 4500, c.bucket) << ToUtf8(c.text);
  }
}

TEST_P(KeywordTableTest, NamesYieldTheirCodes) {
  struct Case {
    const char16_t* name;
    int code;
  };
  // clear and clear_a share bucket 1963 yet must yield 532 and 533, while key and key$ are two
  // spellings of 271.
  for (const Case& c :
       {Case{u"sin", 257}, Case{u"key", 271}, Case{u"key$", 271}, Case{u"ver", 541},
        Case{u"verify", 541}, Case{u"mid", 273}, Case{u"mid$", 273}, Case{u"clear", 532},
        Case{u"clear_a", 533}, Case{u"save_a", 536}, Case{u"beeps", 548}, Case{u"mod", 14},
        Case{u"ran#", 278}, Case{u"read#", 556}, Case{u"gload", 559}, Case{u"pi", 19},
        Case{u"ex", 279}, Case{u"em", 286}}) {
    EXPECT_EQ(Lookup(c.name), c.code) << ToUtf8(c.name);
  }
}

TEST_P(KeywordTableTest, UnknownNamesAndLongNames) {
  EXPECT_EQ(store::KeywordHash(u"ab") % 4500, 709);
  EXPECT_EQ(Lookup(u"ab"), 0);
  // A long name can drive the hash negative; it is no keyword and stays in the table.
  const char16_t* long_name = u"longvariablename";
  // In C++ % keeps the dividend's sign, so a plain hash % 4500 would be zero or negative here.
  EXPECT_LT(store::KeywordHash(long_name), 0);
  EXPECT_EQ(Lookup(long_name), 0);
}

// Each TEST_P body above runs once per value from BothPaths().
INSTANTIATE_TEST_SUITE_P(Paths, KeywordTableTest, BothPaths(), PathName);

}  // namespace
}  // namespace ks700::test
