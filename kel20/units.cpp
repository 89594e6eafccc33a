/*
 * Supplies the captions for Sv or R display and converts a custom alarm level between the two
 * systems. CaptionsFor picks one of two fixed tables. ConvertCustomLevel rounds the box's number,
 * then either scales it by ten or moves it between the small unit (entry 0) and the large unit
 * (entry 1).
 */
#include "kel20/units.h"

#include "codec/number_text.h"

namespace kel20 {

namespace {

constexpr UnitCaptions kSv{
    "µSv",
    {"10 µSv", "100 µSv", "1 mSv", "10 mSv", "100 mSv", "1 Sv"},
    {"10 µSv/h", "100 µSv/h", "1 mSv/h", "10 mSv/h", "100 mSv/h", "1 Sv/h"},
    {"Chirp / 0.1 µSv", "Chirp / 1 µSv", "Chirp / 10 µSv", "Chirp / 100 µSv"},
    {"µSv", "mSv"},
    {"µSv/h", "mSv/h"},
};

// the same physical levels: 10 µSv = 1 mR, 1 Sv = 100 R
constexpr UnitCaptions kR{
    "mR",
    {"1 mR", "10 mR", "100 mR", "1 R", "10 R", "100 R"},
    {"1 mR/h", "10 mR/h", "100 mR/h", "1 R/h", "10 R/h", "100 R/h"},
    {"Chirp / 0.01 mR", "Chirp / 0.1 mR", "Chirp / 1 mR", "Chirp / 10 mR"},
    {"mR", "R"},
    {"mR/h", "R/h"},
};

}  // namespace

const UnitCaptions& CaptionsFor(bool rUnits) {
    return rUnits ? kR : kSv;
}

CustomLevel ConvertCustomLevel(std::string_view text, int entry, bool toRUnits) {
    const int64_t x = codec::RoundHalfEven(codec::NumericValue(text));
    CustomLevel c{"", entry < 0 ? 0 : entry};
    if (!toRUnits) {
        // Coming from R, a value up to 99 scales by ten: 50 mR becomes 500 µSv.
        if (x <= 99) {
            c.text = codec::PlainDecimal(x * 10);  // mR become µSv, R become mSv
        } else if (c.entry != 0) {
            c.text = "999";
        } else {
            c.entry = 1;  // mR become mSv
            c.text = codec::PlainDecimal(x / 100);
        }
        return c;
    }
    // Going to R, a value of 10 or more divides by ten (25 µSv gives 2 mR). Below ten, mSv times
    // 100 give mR (5 mSv gives 500 mR), and µSv fall to 1 mR.
    if (x >= 10) {
        c.text = codec::PlainDecimal(x / 10);  // µSv become mR, mSv become R
    } else {
        c.text = codec::PlainDecimal(c.entry == 1 ? x * 100 : 1);
        c.entry = 0;
    }
    return c;
}

}  // namespace kel20
