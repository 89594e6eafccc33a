/*
 * Tests the preset file format: 27 values written as CR LF lines, saved to and loaded from
 * set<n>.txt in a given folder, each line converted by its kind, and reading that stops at a short
 * file or a bad line. Sample and kSampleFile are the same preset, once as values and once as file
 * text. PlainLines splits a file without the parser under test, so saved output is checked against
 * the format description rather than against the code that reads it back. SavePreset returns an
 * empty string on success and a non-empty message on failure.
 */
#include "kel2030/preset_file.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/shell/temp_dir.h"

namespace {

using kel2030::PresetKind;
using kel2030::PresetValue;
using kel2030::PresetValues;
using shell::testing::TempDir;

// Chirper on at rate 3, button with dose clear and display, default display dose rate with ID,
// System mode, R units, "Show Only", alarms 12.5 and 40, timer 01:30:00, dose rate 8.
PresetValues Sample() {
    // Indexes 0 to 21 hold numbers for check boxes and options; 22 to 26 hold the four setting
    // texts and the description.
    PresetValues v;
    const int numbers[22] = {1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1};
    for (size_t i = 0; i < 22; ++i)
        v[i].number = numbers[i];
    v[22].text = "12.5";
    v[23].text = "40";
    v[24].text = "01:30:00";
    v[25].text = "8";
    v[26].text = "Stores, day shift";
    return v;
}

// Check box lines are a digit between two blanks and option lines are True or False; the 27th line
// also ends with CR LF.
const char* const kSampleFile =
    " 1 \r\nFalse\r\nFalse\r\nFalse\r\nTrue\r\nFalse\r\n"  // chirper, rates 0 to 4
    " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n"    // button ... alarm ack.
    " 0 \r\n 1 \r\n 1 \r\n"                                // dose, dose rate, ID
    "True\r\nFalse\r\nFalse\r\nTrue\r\n"                   // System, Stand Alone, Sv, R
    " 0 \r\n 1 \r\n"                                       // set and show, show only
    "12.5\r\n40\r\n01:30:00\r\n8\r\nStores, day shift\r\n";

// A reader written from the file description alone: CR LF lines, check boxes as a digit between
// blanks, options as True / False, texts as they are.
std::vector<std::string> PlainLines(const std::string& file) {
    // Splits on CR LF only, so a lone LF stays inside a line.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = file.find("\r\n"); end != std::string::npos; end = file.find("\r\n", start)) {
        lines.push_back(file.substr(start, end - start));
        start = end + 2;
    }
    // Text left after the last CR LF means a line without an ending, which the format does not
    // produce.
    EXPECT_EQ(start, file.size()) << "text after the last CR LF";
    return lines;
}

TEST(PresetFile, NamesAreSet1To5) {
    EXPECT_EQ(kel2030::PresetFileName(1), "set1.txt");
    EXPECT_EQ(kel2030::PresetFileName(5), "set5.txt");
}

TEST(PresetFile, ImageIsTwentySevenCrLfLinesInLayoutOrder) {
    EXPECT_EQ(kel2030::FormatPreset(Sample()), kSampleFile);
}

TEST(PresetFile, SavedFileReadsBackByTheDescriptionAlone) {
    TempDir dir;
    ASSERT_EQ(kel2030::SavePreset(4, Sample(), dir.path()), "");
    // Only set4.txt is in the folder, so no temporary file remains after saving.
    EXPECT_EQ(dir.entries(), 1);  // no temporary file left behind
    const std::vector<std::string> lines = PlainLines(dir.read("set4.txt"));
    ASSERT_EQ(lines.size(), 27u);
    const PresetValues v = Sample();
    for (size_t i = 0; i < 27; ++i) {
        SCOPED_TRACE(i + 1);
        const std::string& line = lines[i];
        // Check boxes are indexes 0, 6 to 15, 20 and 21; options are 1 to 5 and 16 to 19. For
        // example, i 16 (System) must read "True".
        if (i < 22 && (i == 0 || (i >= 6 && i <= 15) || i >= 20)) {  // check boxes
            ASSERT_EQ(line.size(), 3u);
            EXPECT_EQ(line.front(), ' ');
            EXPECT_EQ(line.back(), ' ');
            // Subtracting '0' turns the middle character into the stored number.
            EXPECT_EQ(line[1] - '0', v[i].number);
        } else if (i < 22) {  // options
            EXPECT_EQ(line, v[i].number ? "True" : "False");
        } else {
            EXPECT_EQ(line, v[i].text);
        }
    }
}

TEST(PresetFile, SaveThenLoadReproducesEveryValue) {
    TempDir dir;
    PresetValues v = Sample();
    // An empty box and leading and trailing blanks must both survive the round trip unchanged.
    v[23].text = "";  // an empty box gives an empty line
    v[26].text = "  leading and trailing blanks  ";
    ASSERT_EQ(kel2030::SavePreset(2, v, dir.path()), "");
    const kel2030::PresetRead read = kel2030::LoadPreset(2, dir.path());
    ASSERT_TRUE(read.complete());
    // All 27 values, numbers and texts alike, must match the ones saved.
    EXPECT_TRUE(std::equal(v.begin(), v.end(), read.values.begin()));
}

// CR and LF each become one blank, so "1\r\n2" is written as "1  2" and the file keeps exactly 27
// lines.
TEST(PresetFile, LineBreaksInsideATextCannotShiftTheLines) {
    PresetValues v = Sample();
    v[22].text = "1\r\n2";
    v[26].text = "two\nlines";
    const std::string file = kel2030::FormatPreset(v);
    const std::vector<std::string> lines = PlainLines(file);
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines[22], "1  2");
    EXPECT_EQ(lines[26], "two lines");
}

// Check boxes accept 0 or 1 with surrounding whitespace, and "1.0" as well. They refuse empty
// lines, 2, -1, trailing characters and words. Options accept True or False in any case and with
// blanks, and also the numbers -1 and 0.
TEST(PresetFile, LinesAreConvertedByTheirKind) {
    struct Case {
        PresetKind kind;
        const char* line;
        bool converts;
        int number;
    };
    const Case cases[] = {
        {PresetKind::CheckBox, " 1 ", true, 1},
        {PresetKind::CheckBox, " 0 ", true, 0},
        {PresetKind::CheckBox, "1", true, 1},
        {PresetKind::CheckBox, "\t0  ", true, 0},
        {PresetKind::CheckBox, "1.0", true, 1},
        {PresetKind::CheckBox, "", false, 0},
        {PresetKind::CheckBox, "   ", false, 0},
        {PresetKind::CheckBox, "2", false, 0},  // grayed is no value a preset holds
        {PresetKind::CheckBox, "-1", false, 0},
        {PresetKind::CheckBox, "1x", false, 0},
        {PresetKind::CheckBox, "True", false, 0},
        {PresetKind::Option, "True", true, 1},
        {PresetKind::Option, "False", true, 0},
        {PresetKind::Option, " TRUE ", true, 1},
        {PresetKind::Option, "false", true, 0},
        {PresetKind::Option, "-1", true, 1},
        {PresetKind::Option, "0", true, 0},
        {PresetKind::Option, "", false, 0},
        {PresetKind::Option, "Yes", false, 0},
        {PresetKind::Option, " 1 x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<PresetValue> v = kel2030::ParsePresetLine(c.kind, c.line);
        ASSERT_EQ(v.has_value(), c.converts);
        if (v) {
            EXPECT_EQ(v->number, c.number);
        }
    }
    // Text lines are not trimmed.
    const std::optional<PresetValue> text = kel2030::ParsePresetLine(PresetKind::Text, " 12 ");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, " 12 ");  // texts stay as typed
}

TEST(PresetFile, ReadingStopsAtTheEndOfAShortFileOrAtALineThatCannotBeConverted) {
    const std::string full = kSampleFile;
    const std::vector<std::string> lines = PlainLines(full);
    auto firstLines = [&lines](size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += lines[i] + "\r\n";
        return s;
    };
    // values holds every line converted so far; complete() becomes true only at 27.
    EXPECT_EQ(kel2030::ParsePreset(firstLines(20)).values.size(), 20u);
    EXPECT_FALSE(kel2030::ParsePreset(firstLines(20)).complete());
    EXPECT_EQ(kel2030::ParsePreset(firstLines(26)).values.size(), 26u);
    EXPECT_EQ(kel2030::ParsePreset("").values.size(), 0u);

    std::string bad = full;
    bad.replace(bad.find("True"), 4, "Tru");  // line 5
    EXPECT_EQ(kel2030::ParsePreset(bad).values.size(), 4u);

    // The last line needs no line end, an empty last line is a line, and more lines are ignored.
    EXPECT_TRUE(kel2030::ParsePreset(full.substr(0, full.size() - 2)).complete());
    // 26 lines followed by "\r\n" give an empty 27th line.
    EXPECT_TRUE(kel2030::ParsePreset(firstLines(26) + "\r\n").complete());
    EXPECT_EQ(kel2030::ParsePreset(firstLines(26) + "\r\n").values[26].text, "");
    const kel2030::PresetRead longer = kel2030::ParsePreset(full + "extra\r\n");
    ASSERT_TRUE(longer.complete());
    EXPECT_EQ(longer.values[26].text, "Stores, day shift");
    // Lines ended by a lone LF, as another editor may leave them, read the same.
    std::string lf = full;
    // Erasing the CR leaves the LF at at, so the next search starts there and cannot find the same
    // pair again.
    for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    EXPECT_TRUE(kel2030::ParsePreset(lf).complete());
}

TEST(PresetFile, MissingOrUnreadableFileReadsAsNoLines) {
    TempDir dir;
    EXPECT_TRUE(kel2030::LoadPreset(3, dir.path()).values.empty());
    // A folder with the file's name makes the read fail, which counts as no lines.
    std::filesystem::create_directory(dir.file("set3.txt"));  // reading a folder fails
    EXPECT_TRUE(kel2030::LoadPreset(3, dir.path()).values.empty());
}

// Saving over a folder and saving into a missing folder both return a message, and set1.txt in dir
// keeps its content.
TEST(PresetFile, AFailedSaveIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    dir.write("set1.txt", kSampleFile);
    std::filesystem::create_directory(dir.file("set2.txt"));
    EXPECT_NE(kel2030::SavePreset(2, Sample(), dir.path()), "");
    EXPECT_NE(kel2030::SavePreset(1, Sample(), dir.file("no-such-folder")), "");
    EXPECT_EQ(dir.read("set1.txt"), kSampleFile);
}

TEST(PresetFile, CopyOrderCoversEverySettingOnce) {
    std::set<std::string> layout;
    // The loop leaves out the layout's last line. Set equality together with equal sizes proves
    // that every other control is copied exactly once, with no duplicates.
    for (size_t i = 0; i + 1 < kel2030::kPresetLineCount; ++i)
        layout.insert(kel2030::kPresetLayout[i].control);
    const std::set<std::string> copied(kel2030::kPresetCopyOrder.begin(),
                                       kel2030::kPresetCopyOrder.end());
    EXPECT_EQ(copied, layout);
    EXPECT_EQ(copied.size(), kel2030::kPresetCopyOrder.size());
}

}  // namespace
