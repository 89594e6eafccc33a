/*
 * Unit tests for the files in the program's folder, calling the parse, format, load, save and read
 * functions directly, with no window. Settings are three lines: port, printer and certificate
 * file. The first line of the password file is the password, and the first line of the factory key
 * file is the key. The command line yields a factory code and a last character. Load and read
 * calls return a status that tells a missing file from an empty or unusable one. Save and write
 * calls return an empty string on success or the reason for failure.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/text_file.h"
#include "shell/command_line.h"
#include "shell/factory_key.h"
#include "shell/password_file.h"
#include "shell/settings_file.h"
#include "tests/shell/temp_dir.h"

namespace {

using shell::testing::TempDir;

// One row: the file's bytes and the four fields ParseSettings should give for them.
struct ParseCase {
    const char* file;
    const char* portText;
    int comPort;
    const char* printer;
    const char* cert;
};

TEST(SettingsFile, ParsesEachLineByItsRule) {
    // The port text is cut from the end of the first line: "COM3" keeps "3", while "COM12", "COM
    // 3" and "COM" keep their last two characters. comPort is that text as a rounded number with
    // stray blanks ignored: ".5" gives 0, "1." gives 1, "-4" stays -4, and "OM" gives 0. Lines may
    // end in CRLF or LF; a missing line gives an empty name, and lines past the third are ignored.
    const ParseCase cases[] = {
        {"COM3\r\nLaser\r\ncert.txt\r\n", "3", 3, "Laser", "cert.txt"},
        {"COM12\r\nLaser\r\ncert.txt\r\n", "12", 12, "Laser", "cert.txt"},
        {"COM 3\r\nP\r\nC\r\n", " 3", 3, "P", "C"},  // five characters: the last two
        {"COM\r\nP\r\nC\r\n", "OM", 0, "P", "C"},    // saved from an empty port box
        {"CO\r\n", "CO", 0, "", ""},
        {"7\r\n", "7", 7, "", ""},
        {"", "", 0, "", ""},
        {"COM4", "4", 4, "", ""},                                            // no line end at all
        {"COM1\r\nFile:/tmp/out.prn\r\n", "1", 1, "File:/tmp/out.prn", ""},  // third line missing
        {"COM2\nLF printer\ncert\n", "2", 2, "LF printer", "cert"},
        {"COM\r\n\r\ncert\r\n", "OM", 0, "", "cert"},
        {"COM.5\r\n", ".5", 0, "", ""},  // a half goes to the even number
        {"COM1.\r\n", "1.", 1, "", ""},
        {"COM9 \r\n", "9 ", 9, "", ""},
        {"COM-4\r\n", "-4", -4, "", ""},
        {"COM3\r\nP\r\nC\r\nextra\r\n", "3", 3, "P", "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const shell::Settings s = shell::ParseSettings(c.file);
        EXPECT_EQ(s.portText, c.portText);
        EXPECT_EQ(s.comPort, c.comPort);
        EXPECT_EQ(s.printerName, c.printer);
        EXPECT_EQ(s.certFileName, c.cert);
    }
}

// FormatSettings puts "COM" before portText, so an empty port is written as "COM" and parses back
// as "OM" with port 0, not as empty.
TEST(SettingsFile, FormatIsThreeCrLfLinesAndAnEmptyPortReadsBackAsOm) {
    shell::Settings s;
    s.portText = "";
    s.printerName = "Office";
    s.certFileName = "CERT.TXT";
    EXPECT_EQ(shell::FormatSettings(s), "COM\r\nOffice\r\nCERT.TXT\r\n");
    const shell::Settings back = shell::ParseSettings(shell::FormatSettings(s));
    EXPECT_EQ(back.portText, "OM");
    EXPECT_EQ(back.comPort, 0);
    EXPECT_EQ(back.printerName, "Office");
}

// Missing means no file; an existing empty file is Loaded with empty values.
TEST(SettingsFile, MissingFileIsDistinctFromAnEmptyOne) {
    TempDir dir;
    EXPECT_EQ(shell::LoadSettings(dir.path()).status, shell::LoadStatus::Missing);
    dir.write("TKV3_80.INI", "");
    const shell::SettingsLoad empty = shell::LoadSettings(dir.path());
    EXPECT_EQ(empty.status, shell::LoadStatus::Loaded);
    EXPECT_EQ(empty.settings.portText, "");
}

TEST(SettingsFile, FileThatCannotBeReadIsUnreadableWithEmptyValues) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("TKV3_80.INI"));  // reading a folder fails
    // A folder in the file's place gives Unreadable, with the reason in error and default
    // settings.
    const shell::SettingsLoad load = shell::LoadSettings(dir.path());
    EXPECT_EQ(load.status, shell::LoadStatus::Unreadable);
    EXPECT_EQ(load.error, "it is a folder, not a file");
    EXPECT_EQ(load.settings.comPort, 0);
    EXPECT_EQ(load.settings.printerName, "");
}

TEST(SettingsFile, SaveWritesTheExactBytesAndLeavesNoTemporaryFile) {
    TempDir dir;
    dir.write("TKV3_80.INI", "COM1\r\nold\r\nold\r\n");
    shell::Settings s{"12", 12, "File:/tmp/r.prn", "cert.txt"};
    EXPECT_EQ(shell::SaveSettings(s, dir.path()), "");
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM12\r\nFile:/tmp/r.prn\r\ncert.txt\r\n");
    // One entry shows that no temporary or backup file remains beside the replaced file.
    EXPECT_EQ(dir.entries(), 1);
}

TEST(SettingsFile, FailedSaveIsReportedAndKeepsWhatWasThere) {
    TempDir dir;
    // a folder in the file's place cannot be replaced by a file
    std::filesystem::create_directories(dir.file("TKV3_80.INI") + "/keep");
    // Non-empty text is the failure reason; the folder and its contents stay in place.
    EXPECT_NE(shell::SaveSettings({"1", 1, "P", "C"}, dir.path()), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("TKV3_80.INI")));
    EXPECT_EQ(dir.entries(), 1);
    // no folder at all
    EXPECT_NE(shell::SaveSettings({"1", 1, "P", "C"}, dir.file("nowhere")), "");
}

TEST(SettingsFile, FailedSaveKeepsTheOldFileInAReadOnlyFolder) {
    // The superuser ignores the folder's mode, so the failure this test needs cannot occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    TempDir dir;
    dir.write("TKV3_80.INI", "COM1\r\nold\r\nold\r\n");
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_NE(shell::SaveSettings({"2", 2, "new", "new"}, dir.path()), "");
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(dir.read("TKV3_80.INI"), "COM1\r\nold\r\nold\r\n");
}

TEST(PasswordFile, WrittenAsOneCrLfLineReadableByItsOwnerOnly) {
    TempDir dir;
    EXPECT_EQ(shell::WritePasswordFile("SECRET", dir.path()), "");
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "SECRET\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("TKV3_80P.INI").c_str(), &st), 0);
    // A newly written password file gets mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const shell::PasswordRead r = shell::ReadPasswordFile(dir.path());
    EXPECT_EQ(r.status, shell::PasswordFileStatus::Found);
    EXPECT_EQ(r.password, "SECRET");
}

TEST(PasswordFile, ANewPasswordKeepsTheGroupAccessASiteGaveTheFile) {
    TempDir dir;
    EXPECT_EQ(shell::WritePasswordFile("OLD", dir.path()), "");
    ASSERT_EQ(::chmod(dir.file("TKV3_80P.INI").c_str(), 0660), 0);
    // Rewriting keeps the 0660 the file already had instead of forcing 0600.
    EXPECT_EQ(shell::WritePasswordFile("NEW", dir.path()), "");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("TKV3_80P.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "NEW\r\n");
}

TEST(PasswordFile, OnlyTheFirstLineCountsAndOnlyANameWithoutFileIsMissing) {
    using Status = shell::PasswordFileStatus;
    struct Case {
        const char* bytes;  // nullptr: no file
        Status status;
        const char* value;  // the password, or the problem
    };
    // Only a file that does not exist is Missing. An empty file or an empty first line is Unusable
    // with a reason, and a bare "\n" counts as an empty first line. Later lines are ignored, and
    // the last line may lack a line end.
    const Case cases[] = {
        {nullptr, Status::Missing, ""},
        {"", Status::Unusable, "it is empty"},
        {"\r\nX\r\n", Status::Unusable, "its first line is empty"},
        {"\n", Status::Unusable, "its first line is empty"},
        {"NONE\r\n", Status::Found, "NONE"},
        {"AB\r\nCD\r\n", Status::Found, "AB"},
        {"XY", Status::Found, "XY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes ? c.bytes : "(no file)");
        TempDir dir;
        if (c.bytes)
            dir.write("TKV3_80P.INI", c.bytes);
        const shell::PasswordRead r = shell::ReadPasswordFile(dir.path());
        EXPECT_EQ(r.status, c.status);
        // The value column is compared to password for Found and to problem otherwise.
        EXPECT_EQ(c.status == Status::Found ? r.password : r.problem, c.value);
    }
}

TEST(PasswordFile, FileThatCannotBeReadIsUnusable) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("TKV3_80P.INI"));  // reading a folder fails
    const shell::PasswordRead r = shell::ReadPasswordFile(dir.path());
    EXPECT_EQ(r.status, shell::PasswordFileStatus::Unusable);
    EXPECT_EQ(r.problem, "it is a folder, not a file");
}

TEST(FactoryKeyFile, OptionalFirstLine) {
    TempDir dir;
    EXPECT_EQ(shell::ReadFactoryKey(dir.path()).status, core::ReadStatus::Missing);
    dir.write("TKV3_80K.INI", "ACME7\r\n");
    EXPECT_EQ(shell::ReadFactoryKey(dir.path()).status, core::ReadStatus::Read);
    EXPECT_EQ(shell::ReadFactoryKey(dir.path()).key, "ACME7");
    // Unlike the password file, an empty key file is Read, with an empty key.
    dir.write("TKV3_80K.INI", "");
    EXPECT_EQ(shell::ReadFactoryKey(dir.path()).status, core::ReadStatus::Read);
    EXPECT_EQ(shell::ReadFactoryKey(dir.path()).key, "");
}

TEST(CommandLine, FirstFiveAndLastCharacter) {
    struct Case {
        std::vector<std::string> words;
        const char* code;
        const char* tail;
    };
    // factoryCode is the first five characters of the words joined by one blank, and tail is the
    // last character, with case kept and counting whole UTF-8 characters. {"TOL", "MA"} joins to
    // "TOL MA", giving "TOL M" and "A".
    const Case cases[] = {
        {{}, "", ""},
        {{"TOLMA"}, "TOLMA", "A"},
        {{"TOLMAxx", "print", "Y"}, "TOLMA", "Y"},
        {{"TOL", "MA"}, "TOL M", "A"},  // words are joined by one blank
        {{"tolma"}, "tolma", "a"},
        {{"AB"}, "AB", "B"},
        {{"\xC3\xA9tolmaY\xC3\xA9"}, "\xC3\xA9tolm", "\xC3\xA9"},  // whole UTF-8 characters
    };
    for (const auto& c : cases) {
        const shell::CommandLine cl = shell::ParseCommandLine(c.words);
        EXPECT_EQ(cl.factoryCode, c.code);
        EXPECT_EQ(cl.tail, c.tail);
    }
}

}  // namespace
