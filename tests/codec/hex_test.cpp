/*
 * Tests the hex helpers. Hex2, Hex6 and HexOfCurrency format a number as upper-case hex and take
 * the caller's variable by reference, clamping it in place when it is out of range. HexToLong and
 * HexToCurrency read hex text back, saturating instead of overflowing. BitsToHexDigit and
 * HexDigitToBits map one digit to its four-bit string and back. Round-trip tests confirm that each
 * formatter and its reader agree.
 */
#include "codec/hex.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

// Number to hex text; `after` is the caller's variable after the call (clamps write back).
template <typename T>
struct ToHex {
    T in;
    std::string text;
    T after;
};

TEST(Hex2, PadsToTwoDigits) {
    for (const auto& c : {ToHex<int32_t>{0, "00", 0},
                          {5, "05", 5},
                          {15, "0F", 15},
                          {16, "10", 16},
                          {171, "AB", 171},
                          {255, "FF", 255},
                          // out of its range it clamps rather than failing
                          {256, "FF", 255},
                          {-1, "00", 0}}) {
        // The value is copied because Hex2 may write a clamped value back into its argument;
        // `after` is compared with that copy.
        int32_t v = c.in;
        EXPECT_EQ(codec::Hex2(v), c.text) << c.in;
        EXPECT_EQ(v, c.after);
    }
}

// Only the top end clamps: above 0xFFFFFF gives "FFFFFF" and writes back 16777215. A negative
// value keeps its value and prints all eight digits of its 32-bit form, so -256 gives "FFFFFF00".
TEST(Hex6, PadsToSixDigitsAndClamps) {
    for (const auto& c : {ToHex<int32_t>{0, "000000", 0},
                          {255, "0000FF", 255},
                          {0xABCDE, "0ABCDE", 0xABCDE},
                          {16777215, "FFFFFF", 16777215},
                          {16777216, "FFFFFF", 16777215},
                          {INT32_MAX, "FFFFFF", 16777215},
                          {-1, "FFFFFFFF", -1},
                          {-256, "FFFFFF00", -256},
                          {INT32_MIN, "80000000", INT32_MIN}}) {
        int32_t v = c.in;
        EXPECT_EQ(codec::Hex6(v), c.text) << c.in;
        EXPECT_EQ(v, c.after);
    }
}

// No padding is added. The range 0 to 4294967295 is clamped at both ends, so -5 becomes 0 and
// prints "0".
TEST(HexOfCurrency, ShortestFormAndClamps) {
    for (const auto& c : {ToHex<int64_t>{0, "0", 0},
                          {10, "A", 10},
                          {255, "FF", 255},
                          {4096, "1000", 4096},
                          {4294967295LL, "FFFFFFFF", 4294967295LL},
                          {4294967296LL, "FFFFFFFF", 4294967295LL},
                          {INT64_MAX, "FFFFFFFF", 4294967295LL},
                          {-5, "0", 0}}) {
        int64_t v = c.in;
        EXPECT_EQ(codec::HexOfCurrency(v), c.text) << c.in;
        EXPECT_EQ(v, c.after);
    }
}

struct FromHex {
    std::string text;
    int64_t value;
};

// Each character adds code minus 48 up to '9' and code minus 55 above it, with characters below
// '0' counting as 0. So "-1" is 0*16+1 = 1 and "a" is 97-55 = 42. A result past 2147483647 stops
// at that value.
TEST(HexToLong, ReadsDigitsAsTheReaderSendsThem) {
    for (const auto& c : {FromHex{"", 0},
                          {"0", 0},
                          {"00FF", 255},
                          {"FF", 255},
                          {"7FFFFFFF", 2147483647},
                          {"0000000A", 10},
                          {" 1", 1},  // a blank counts as 0
                          {"-1", 1},  // so does any other character below "0"
                          {"a", 42},  // lower case is not hex: code minus 55
                          {"G", 16},
                          {"10", 16},
                          // too large for a Long: saturates, as a damaged reply must not crash
                          {"80000000", 2147483647},
                          {"FFFFFFFFFFFFFFFFFFFFFFFF", 2147483647}}) {
        EXPECT_EQ(codec::HexToLong(c.text), c.value) << '"' << c.text << '"';
    }
}

// Reads well past 32 bits, so "100000000" gives 4294967296. Very long input saturates at
// 922337203685477.
TEST(HexToCurrency, ReadsUnsignedThirtyTwoBitFields) {
    for (const auto& c : {FromHex{"", 0},
                          {"0", 0},
                          {"FF", 255},
                          {"80000000", 2147483648LL},
                          {"FFFFFFFF", 4294967295LL},
                          {"00FFFFFFFF", 4294967295LL},
                          {"100000000", 4294967296LL},
                          {std::string(40, 'F'), 922337203685477LL}}) {
        EXPECT_EQ(codec::HexToCurrency(c.text), c.value) << '"' << c.text << '"';
    }
}

// Hex6 round-trips up to 16777215, its clamp limit; HexOfCurrency round-trips up to 4294967295.
TEST(HexRoundTrip, NumbersSurviveTheWire) {
    for (int32_t v : {0, 1, 15, 16, 255, 4096, 65535, 16777215}) {
        int32_t w = v;
        EXPECT_EQ(codec::HexToLong(codec::Hex6(w)), v);
    }
    for (int64_t v : {0LL, 1LL, 65536LL, 2147483648LL, 4294967295LL}) {
        int64_t w = v;
        EXPECT_EQ(codec::HexToCurrency(codec::HexOfCurrency(w)), v);
    }
}

// The i-th bit string is i in binary, most significant bit first; for example, index 10 pairs
// "1010" with "A".
TEST(BitsAndDigits, SixteenPairsBothWays) {
    const char* bits[16] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                            "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    const std::string digits = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        const std::string d(1, digits[static_cast<size_t>(i)]);
        EXPECT_EQ(codec::BitsToHexDigit(bits[i]), d);
        EXPECT_EQ(codec::HexDigitToBits(d), bits[i]);
    }
}

// Only exactly four characters of '0' or '1' and a single upper-case digit convert. The letter O,
// blanks at either end, lower-case hex and two-digit input all give "".
TEST(BitsAndDigits, AnythingElseGivesEmpty) {
    for (const char* b : {"", "101", "10100", "1O10", "2000", " 101", "1010 "}) {
        EXPECT_EQ(codec::BitsToHexDigit(b), "") << '"' << b << '"';
    }
    for (const char* d : {"", "a", "f", "G", "10", " ", "AA"}) {
        EXPECT_EQ(codec::HexDigitToBits(d), "") << '"' << d << '"';
    }
}

}  // namespace
