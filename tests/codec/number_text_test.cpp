/*
 * Tests the number-text helpers. NumericValue reads the leading unsigned decimal and gives 0 when
 * there is none. RoundHalfEven rounds to the even neighbour. PlainNumber formats without exponent
 * or trailing zeros. TaggedField takes a fixed-length field after a tag. Cut takes a piece of
 * text, and TrimBlanks strips spaces.
 */
#include "codec/number_text.h"

#include <gtest/gtest.h>

namespace codec {
namespace {

TEST(NumericValue, LeadingNumber) {
    EXPECT_EQ(NumericValue(""), 0);
    EXPECT_EQ(NumericValue("  12.5x"), 12.5);
    EXPECT_EQ(NumericValue(".25"), 0.25);
    EXPECT_EQ(NumericValue("1a2"), 1);
    EXPECT_EQ(NumericValue("abc"), 0);
    // A minus sign is not read as part of the number, so "-5" gives 0.
    EXPECT_EQ(NumericValue("-5"), 0);
}

TEST(RoundHalfEven, Halves) {
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(0.4), 0);
    // A value far beyond the integer range gives this fixed cap instead of overflowing.
    EXPECT_EQ(RoundHalfEven(1e300), 4611686018427387904LL);
}

TEST(PlainNumber, FractionOnlyWhereThereIsOne) {
    EXPECT_EQ(PlainNumber(12), "12");
    EXPECT_EQ(PlainNumber(1.5), "1.5");
    EXPECT_EQ(PlainNumber(0.25), "0.25");
    EXPECT_EQ(PlainNumber(123.4), "123.4");
    EXPECT_EQ(PlainNumber(1.23 / 10), "0.123");
    EXPECT_EQ(PlainNumber(1e20), "100000000000000000000");
    EXPECT_EQ(PlainNumber(0.00001), "0.00001");
}

TEST(TaggedField, FirstOccurrenceCutShort) {
    // The field is up to the given number of characters after the first occurrence of the tag.
    // "_K" with 6 yields only the three characters that remain.
    EXPECT_EQ(TaggedField("#R_R001234_K5E3", "_R", 6), "001234");
    EXPECT_EQ(TaggedField("#R_R001234_K5E3", "_K", 6), "5E3");
    EXPECT_EQ(TaggedField("#R_R001234_K", "_K", 3), "");
    // Tags match case-exactly. A missing tag gives a result that tests false, unlike the empty
    // field of a tag at the very end.
    EXPECT_FALSE(TaggedField("#R_R001234", "_k", 3));
    EXPECT_EQ(Cut("abc", 5, 2), "");
}

TEST(TrimBlanks, BlanksOnlyAtEitherEnd) {
    EXPECT_EQ(TrimBlanks("  15 "), "15");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
    // Only spaces count as blanks; tabs at either end stay.
    EXPECT_EQ(TrimBlanks("\t1\t"), "\t1\t");
    EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace codec
