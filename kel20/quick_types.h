#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel20 {

// "TKV3_80.STG": the four KEL-20 quick configuration types as fixed records of 36 bytes, record n
// (1 to 4) at offset 36 * (n - 1). No header, no padding, no checksum.
inline constexpr const char* kQuickTypesFileName = "TKV3_80.STG";
inline constexpr int kQuickTypeCount = 4;
inline constexpr size_t kQuickRecordSize = 36;

enum class QuickFieldKind {
    Letter,    // one character
    Number,    // 16-bit signed integer, little-endian
    CheckBox,  // a check box's value (0 or 1) as a Number; the control has the same name in
               // frmDefConfig and frmConfig20
    Text,      // three characters, left-aligned and padded with blanks; NULs when unused
};

// The fields in record order, which is also the order in which they are shown.
enum class QuickField : uint8_t {
    DisplayLetter,  // "D" dose, "R" dose rate
    UnitLetter,     // "S" Sv units, "R" R units
    Chirper,        // 1 on, 0 off
    ChirpRate,      // 0 to 4 = optChrp0 to optChrp4
    Button,         // the eight check-box values
    DoseClear,
    BatteryTest,
    Switch,
    Chirp,
    Display,
    DoseAlarm,
    DoseRateAlarm,
    DoseOption,      // 1 to 8 = Option1 to Option8, 0 none
    DoseLevel,       // custom dose level, only with Option8
    DoseUnit,        // listDA entry, only with Option8
    DoseRateOption,  // 9 to 16 = Option9 to Option16, 0 none
    DoseRateLevel,   // custom dose-rate level, only with Option16
    DoseRateUnit,    // listDRA entry, only with Option16
};

struct QuickFieldLayout {
    QuickField field;
    size_t offset;
    size_t size;
    QuickFieldKind kind;
    const char* control;  // the control of frmDefConfig that shows it (an option family by its
                          // common prefix)
};

inline constexpr std::array<QuickFieldLayout, 18> kQuickRecordLayout{{
    {QuickField::DisplayLetter, 0, 1, QuickFieldKind::Letter, "optDispD"},
    {QuickField::UnitLetter, 1, 1, QuickFieldKind::Letter, "optSv"},
    {QuickField::Chirper, 2, 2, QuickFieldKind::Number, "optChrpOn"},
    {QuickField::ChirpRate, 4, 2, QuickFieldKind::Number, "optChrp"},
    {QuickField::Button, 6, 2, QuickFieldKind::CheckBox, "chkButton"},
    {QuickField::DoseClear, 8, 2, QuickFieldKind::CheckBox, "chkDoseClear"},
    {QuickField::BatteryTest, 10, 2, QuickFieldKind::CheckBox, "chkBatterytest"},
    {QuickField::Switch, 12, 2, QuickFieldKind::CheckBox, "chkSwitch"},
    {QuickField::Chirp, 14, 2, QuickFieldKind::CheckBox, "chkChirp"},
    {QuickField::Display, 16, 2, QuickFieldKind::CheckBox, "chkDisplay"},
    {QuickField::DoseAlarm, 18, 2, QuickFieldKind::CheckBox, "chkDoseAlarm"},
    {QuickField::DoseRateAlarm, 20, 2, QuickFieldKind::CheckBox, "chkDoseRateAlarm"},
    {QuickField::DoseOption, 22, 2, QuickFieldKind::Number, "Option"},
    {QuickField::DoseLevel, 24, 3, QuickFieldKind::Text, "txtDoseAlarm"},
    {QuickField::DoseUnit, 27, 2, QuickFieldKind::Number, "listDA"},
    {QuickField::DoseRateOption, 29, 2, QuickFieldKind::Number, "Option"},
    {QuickField::DoseRateLevel, 31, 3, QuickFieldKind::Text, "txtDoseRateAlarm"},
    {QuickField::DoseRateUnit, 34, 2, QuickFieldKind::Number, "listDRA"},
}};

constexpr const QuickFieldLayout& LayoutOf(QuickField f) {
    return kQuickRecordLayout[static_cast<size_t>(f)];
}

// One quick configuration type, held as its 36 record bytes. A default record is empty (all
// zero): no display letter, no unit letter, every number 0, NUL texts.
class QuickType {
  public:
    using Bytes = std::array<char, kQuickRecordSize>;

    QuickType() = default;
    // The record from its bytes; fewer than 36 (the end of the file) leave the rest zero.
    static QuickType FromBytes(std::string_view bytes);
    const Bytes& bytes() const { return bytes_; }

    char letter(QuickField f) const;
    void setLetter(QuickField f, char c);
    int16_t number(QuickField f) const;  // Number and CheckBox fields
    void setNumber(QuickField f, int16_t n);
    // A text field up to its first NUL (an unused field reads as ""); blanks are kept.
    std::string text(QuickField f) const;
    // Left-aligned, padded with blanks and cut to the field's size.
    void setText(QuickField f, std::string_view t);
    void clearText(QuickField f);  // all NUL, as in an unused field

    bool operator==(const QuickType&) const = default;

  private:
    Bytes bytes_{};
};

// Record `number` (1 to 4) of a file image; a record the image does not fully hold reads as far
// as it goes, the rest zero.
QuickType RecordOf(std::string_view file, int number);

// The file image with record `number` (1 to 4) replaced; a shorter image is first extended with
// empty records, a longer one keeps its other bytes.
std::string WithRecord(std::string file, int number, const QuickType& record);

// A check-box value from a record; what no check box can hold (only 0, 1 and 2 can) reads as
// unchecked.
constexpr int CheckValue(int16_t n) {
    return n >= 0 && n <= 2 ? n : 0;
}

// A custom level's unit-list entry from a record: 0 or 1; anything else (-1 when nothing was
// selected, or a value no two-line list holds) selects nothing.
constexpr int UnitEntry(int16_t n) {
    return n == 0 || n == 1 ? n : -1;
}

struct QuickTypesLoad {
    std::array<QuickType, kQuickTypeCount> types{};  // empty records unless read
    std::string error;                               // why the file could not be created or read
    bool ok() const { return error.empty(); }
};

// Reads the four records of "TKV3_80.STG" in `dir`, creating an empty file when there is none.
QuickTypesLoad LoadQuickTypes(const std::string& dir = ".");

// Writes record `number` (1 to 4) into "TKV3_80.STG" in `dir`, keeping the other records and
// extending the file when needed; the file is replaced atomically. Returns an empty string on
// success, else the reason, and the file is then left as it was (a file that cannot be read is
// not overwritten, so its other records are never lost).
std::string SaveQuickType(int number, const QuickType& record, const std::string& dir = ".");

}  // namespace kel20
