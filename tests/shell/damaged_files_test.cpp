// Start-up with damaged, unreadable and odd files in the program's folder. Cases that need a
// file the user cannot read run in a child process as the user "nobody" (the superuser reads
// anything), and every case that could hang or exhaust the program runs under a watchdog.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/check_password_window.h"
#include "shell/password_window.h"
#include "shell/settings_window.h"
#include "tests/core/child_process.h"
#include "tests/shell/shell_fixture.h"

namespace {

using core::testing::ChildLimits;
using core::testing::RunInChild;
using shell::testing::ShellFixture;
using ::testing::HasSubstr;

// What can stand in a file's place.
enum class Odd { Empty, EmptyFirstLine, Locked, Folder, Pipe, DevZero, Huge };

// Label for SCOPED_TRACE, so a failing loop pass names the kind of entry it placed.
const char* OddName(Odd o) {
    switch (o) {
        case Odd::Empty:
            return "empty file";
        case Odd::EmptyFirstLine:
            return "empty first line";
        case Odd::Locked:
            return "mode 000";
        case Odd::Folder:
            return "folder";
        case Odd::Pipe:
            return "FIFO";
        case Odd::DevZero:
            return "link to /dev/zero";
        case Odd::Huge:
            return "100 MB";
    }
    return "?";
}

// The reason the program gives for each.
const char* OddReason(Odd o) {
    // The tests append this text to the expected error message. For Huge it is only the start of
    // the reason, so the size limit the program names is left unchecked.
    switch (o) {
        case Odd::Empty:
            return "it is empty";
        case Odd::EmptyFirstLine:
            return "its first line is empty";
        case Odd::Locked:
            return "Permission denied";
        case Odd::Folder:
            return "it is a folder, not a file";
        case Odd::Pipe:
            return "it is a pipe, not a file";
        case Odd::DevZero:
            return "it is a device, not a file";
        case Odd::Huge:
            return "it is larger than";
    }
    return "?";
}

// Blocking, endless or unreadable files would hang or exhaust a child that does not guard
// against them: these limits turn that into a failure.
const ChildLimits kUnprivileged{true, 10.0, size_t{64} << 20};

// Fixture for cases that need a settings file and a folder the child's user may write to. SetUp
// opens the folder to 0755 and hands it to that user before any test places files in it.
class DamagedFiles : public ShellFixture {
  protected:
    void SetUp() override {
        writeSettings();
        ::chmod(dir.path().c_str(), 0755);
        core::testing::GiveToNobody(dir.path());  // the child may write here, as a user would
    }

    // Puts an odd entry named name into the folder. content is used only by Locked and Huge; Empty
    // and EmptyFirstLine write fixed bytes. Locked keeps its content but gets mode 0, so only the
    // superuser could read it; that is why these cases run as nobody. A failed ASSERT_EQ in this
    // void function returns from place only.
    void place(const std::string& name, Odd o, const std::string& content = "SECRET\r\n") {
        const std::string path = dir.file(name);
        switch (o) {
            case Odd::Empty:
                dir.write(name, "");
                break;
            case Odd::EmptyFirstLine:
                dir.write(name, "\r\nSECRET\r\n");
                break;
            case Odd::Locked:
                dir.write(name, content);
                ::chmod(path.c_str(), 0);
                break;
            case Odd::Folder:
                std::filesystem::create_directory(path);
                break;
            case Odd::Pipe:
                ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
                break;
            case Odd::DevZero:
                std::filesystem::create_symlink("/dev/zero", path);
                break;
            case Odd::Huge:
                dir.write(name, content);
                // 100 << 20 is 104,857,600 bytes. The file starts with content, is followed by
                // zeros, and takes almost no disk space.
                std::filesystem::resize_file(path, size_t{100} << 20);  // sparse
                break;
        }
    }

    // Puts each message on its own line as "title: text", which is how expected strings such as
    // "** ERROR **: Password File ..." are matched.
    std::string messageTexts() const {
        std::string all;
        for (const core::Message& m : host.messages)
            all += m.title + ": " + m.text + "\n";
        return all;
    }
    // True if a window of that name was shown at any point during the run.
    bool shown(const std::string& window) const {
        return std::find(host.shownWindows.begin(), host.shownWindows.end(), window) !=
               host.shownWindows.end();
    }
};

TEST_F(DamagedFiles, UnusablePasswordFileIsNeverReplacedAndRefusesWhatNeedsThePassword) {
    for (const Odd o : {Odd::Empty, Odd::EmptyFirstLine, Odd::Locked, Odd::Folder, Odd::Pipe,
                        Odd::DevZero, Odd::Huge}) {
        SCOPED_TRACE(OddName(o));
        // Each pass starts from a folder holding only the settings file; remove_all also clears a
        // folder left by the previous pass.
        std::filesystem::remove_all(dir.file("TKV3_80P.INI"));
        place("TKV3_80P.INI", o);
        const auto run = RunInChild(
            [&] {
                std::ostringstream out;
                // Bools print as 0 or 1. The expected block "start 1\ncheck 0 0\nasked 0\n" means
                // the program runs, the check and PasswordOK both fail, and the check-password
                // dialog never appears.
                out << "start " << (shell.start({}) == shell::StartResult::Running) << '\n';
                out << "check " << shell.checkPassword() << ' ' << state.PasswordOK << '\n';
                shell.openChangePassword();
                // even a dialog reached some other way writes nothing
                shell.passwordWindow().show(false);
                // Types the current password into the dialog and forces OK on, so the program
                // writes here unless it refuses.
                shell.passwordWindow().txtPassword.setText(state.Password);
                shell.passwordWindow().cmdOK.setEnabled(true);
                shell.passwordWindow().cmdOK.click();
                out << "asked " << shown("frmCheckPassword") << '\n';
                out << messageTexts();
                return out.str();
            },
            kUnprivileged);
        ASSERT_TRUE(run.finished) << run.failure;
        EXPECT_THAT(run.output, HasSubstr("start 1\ncheck 0 0\nasked 0\n"));
        EXPECT_THAT(
            run.output,
            HasSubstr(std::string("** ERROR **: Password File TKV3_80P.INI cannot be used: ") +
                      OddReason(o)));
        EXPECT_THAT(run.output, HasSubstr("remove the file"));
        // the password file is as it was
        struct stat st {};
        ASSERT_EQ(::lstat(dir.file("TKV3_80P.INI").c_str(), &st), 0);
        if (o == Odd::Locked) {
            EXPECT_EQ(st.st_mode & 07777, 0u);
            EXPECT_EQ(dir.read("TKV3_80P.INI"), "SECRET\r\n");
        } else if (o == Odd::Empty) {
            EXPECT_EQ(dir.read("TKV3_80P.INI"), "");
        } else if (o == Odd::EmptyFirstLine) {
            EXPECT_EQ(dir.read("TKV3_80P.INI"), "\r\nSECRET\r\n");
        } else if (o == Odd::Pipe) {
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
        } else if (o == Odd::DevZero) {
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        } else if (o == Odd::Folder) {
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
        // Counts the settings file plus the placed entry; any temporary or replacement file left
        // behind would raise the count.
        EXPECT_EQ(dir.entries(), 2);  // the settings and the password file, nothing left over
    }
}

TEST_F(DamagedFiles, PasswordFileThatCannotBeCreatedIsReported) {
    ::chown(dir.path().c_str(), ::geteuid(), ::getegid());
    ::chmod(dir.path().c_str(), 0555);  // a folder the user may not write in
    const auto run = RunInChild(
        [&] {
            shell.start({});
            return state.Password + "\n" + messageTexts();
        },
        kUnprivileged);
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(run.finished) << run.failure;
    // The first line "NONE" shows the program falls back to no password. \r separates the error's
    // two lines inside the message text.
    EXPECT_THAT(run.output,
                ::testing::StartsWith("NONE\n** ERROR **: Password File TKV3_80P.INI could not be "
                                      "created.\rPermission denied\n"));
    EXPECT_FALSE(dir.exists("TKV3_80P.INI"));
}

TEST_F(DamagedFiles, RemovingTheUnusablePasswordFileResetsThePassword) {
    // Runs in this process with no watchdog, because the file stays readable.
    place("TKV3_80P.INI", Odd::EmptyFirstLine);
    ASSERT_EQ(shell.start({}), shell::StartResult::Running);
    EXPECT_FALSE(shell.checkPassword());
    // With the file gone, the check succeeds without asking and writes a fresh "NONE" file.
    std::filesystem::remove(dir.file("TKV3_80P.INI"));
    EXPECT_TRUE(shell.checkPassword());
    EXPECT_EQ(state.Password, "NONE");
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "NONE\r\n");
    // and a mended file counts at once as well
    dir.write("TKV3_80P.INI", "\r\n");
    // The file is unusable at start but mended before the check, so the check reads the file again
    // rather than relying on what start saw. The handler answers in lower case; the stored
    // password is upper case.
    shell.start({});
    dir.write("TKV3_80P.INI", "MENDED\r\n");
    host.onModal["frmCheckPassword"] = [](core::Window& w) {
        auto& d = static_cast<shell::CheckPasswordWindow&>(w);
        d.txtCheckPassword.typeText("mended\r");
    };
    EXPECT_TRUE(shell.checkPassword());
    EXPECT_EQ(state.Password, "MENDED");
}

// Others lose all access; a group keeps what a site gave it to share one working folder.
TEST_F(DamagedFiles, PasswordFileIsTightenedToItsOwnerAndGroupAtStart) {
    // before & 0660 clears every bit for others and the execute bits and adds none: 0644 becomes
    // 0640, 0604 becomes 0600, 0400 stays 0400, and 0660 is kept.
    for (const mode_t before : {0644u, 0666u, 0640u, 0604u, 0600u, 0400u, 0660u}) {
        SCOPED_TRACE(before);
        writePassword("SECRET\r\n");
        ::chmod(dir.file("TKV3_80P.INI").c_str(), before);
        ASSERT_EQ(shell.start({}), shell::StartResult::Running);
        struct stat st {};
        ASSERT_EQ(::stat(dir.file("TKV3_80P.INI").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, before & 0660);
        EXPECT_EQ(state.Password, "SECRET");
        EXPECT_EQ(dir.read("TKV3_80P.INI"), "SECRET\r\n");
    }
}

TEST_F(DamagedFiles, UnreadableFactoryCodeFileLeavesFactoryModeOffAndSaysSo) {
    writePassword();
    // Empty and EmptyFirstLine are left out because an empty key file reads fine. Each pass gives
    // "TOLMA", the same as the file's content, so only the failed read keeps factory mode off.
    for (const Odd o : {Odd::Locked, Odd::Folder, Odd::Pipe, Odd::DevZero, Odd::Huge}) {
        SCOPED_TRACE(OddName(o));
        std::filesystem::remove_all(dir.file("TKV3_80K.INI"));
        place("TKV3_80K.INI", o, "TOLMA\r\n");
        const auto run = RunInChild(
            [&] {
                shell.start({"TOLMA", "Y"});
                return std::string(state.factoryMode() ? "factory\n" : "normal\n") + messageTexts();
            },
            kUnprivileged);
        ASSERT_TRUE(run.finished) << run.failure;
        EXPECT_THAT(run.output, ::testing::StartsWith("normal\n"));
        EXPECT_THAT(run.output,
                    HasSubstr(std::string("** ERROR **: Factory Code File TKV3_80K.INI cannot be "
                                          "read: ") +
                              OddReason(o) + ""));
        EXPECT_THAT(run.output, HasSubstr("Factory mode stays off."));
    }
}

// Factory mode turns on when the words, joined by one blank, begin with the whole key, whatever
// its length. "SEVENTEEN-LETTERS" has 17 characters, and "SEVENTEEN-LETTER", one short, fails.
// tail is the last character of the joined line either way: {"SEVEN"} gives "N".
TEST_F(DamagedFiles, FactoryCodeOfAnyLengthIsComparedWhole) {
    writePassword();
    struct Case {
        const char* key;
        std::vector<std::string> args;
        bool factory;
        const char* tail;
    };
    const Case cases[] = {
        {"AB", {"AB", "Y"}, true, "Y"},
        {"AB", {"ABY"}, true, "Y"},
        {"AB", {"A"}, false, "A"},
        {"SEVENTEEN-LETTERS", {"SEVENTEEN-LETTERS"}, true, "S"},
        {"SEVENTEEN-LETTERS", {"SEVENTEEN-LETTERS", "Y"}, true, "Y"},
        {"SEVENTEEN-LETTERS", {"SEVENTEEN-LETTER"}, false, "R"},
        {"SEVENTEEN-LETTERS", {"SEVEN"}, false, "N"},
        {"TOLMA", {"TOLMAxx", "Y"}, true, "Y"},
        {"\xC3\x84RGER", {"\xC3\x84RGER", "Y"}, true, "Y"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SCOPED_TRACE(::testing::PrintToString(c.args));
        dir.write("TKV3_80K.INI", std::string(c.key) + "\r\n");
        // start runs again on the same shell each pass, after the key file is rewritten.
        shell.start(c.args);
        EXPECT_EQ(state.factoryMode(), c.factory);
        EXPECT_EQ(state.CmdLineTail, c.tail);
    }
}

TEST_F(DamagedFiles, OddSettingsFileIsReportedAndTheProgramStarts) {
    writePassword();
    for (const Odd o : {Odd::Locked, Odd::Folder, Odd::Pipe, Odd::DevZero, Odd::Huge}) {
        SCOPED_TRACE(OddName(o));
        std::filesystem::remove_all(dir.file("TKV3_80.INI"));
        place("TKV3_80.INI", o, "COM3\r\nLaser\r\ncert.txt\r\n");
        const auto run = RunInChild(
            [&] {
                // A settings problem does not stop start: the result is Running with ComPort 0, as
                // if no settings had been read.
                const bool running = shell.start({}) == shell::StartResult::Running;
                return std::string(running ? "running " : "ended ") +
                       std::to_string(state.ComPort) + "\n" + messageTexts();
            },
            kUnprivileged);
        ASSERT_TRUE(run.finished) << run.failure;
        EXPECT_THAT(run.output, ::testing::StartsWith("running 0\n"));
        EXPECT_THAT(run.output, HasSubstr(std::string("** ERROR **: Settings File TKV3_80.INI "
                                                      "cannot be read: ") +
                                          OddReason(o) + ""));
    }
}

}  // namespace
