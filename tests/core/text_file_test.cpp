/*
 * Tests the text-file helpers against each kind of object that can stand where a file is expected.
 * ReadWholeFile must sort each one into read, missing or unreadable with a reason, without
 * blocking. AppendToFile refuses anything but a regular file. RestrictPermissions only removes
 * mode bits. WriteFileAtomic gives new files the requested mode and keeps a replaced file's mode.
 * Cases that could hang or that need an unprivileged user run in a child process under limits. The
 * child reports one text line per case, and the parent checks the lines.
 */
#include "core/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/core/child_process.h"
#include "tests/shell/temp_dir.h"

namespace {

using core::testing::ChildLimits;
using core::testing::RunInChild;
using shell::testing::TempDir;
using ::testing::HasSubstr;

// Gives the child's report lines a readable status that the parent can match by prefix.
const char* StatusName(core::ReadStatus s) {
    switch (s) {
        case core::ReadStatus::Read:
            return "read";
        case core::ReadStatus::Missing:
            return "missing";
        case core::ReadStatus::Unreadable:
            return "unreadable";
    }
    return "?";
}

// A folder holding one of each thing that can stand where the program expects a file.
class OddFiles : public ::testing::Test {
  protected:
    // Builds, in a fresh folder: a CRLF text file, a mode-000 file, a subfolder, a FIFO, links to
    // /dev/zero and /dev/full, a dangling link, a sparse file one byte over the limit, and a
    // ten-byte file. The folder is then opened to the user nobody so the unprivileged child can
    // reach these objects.
    void SetUp() override {
        dir.write("plain", "COM1\r\nP\r\nC\r\n");
        dir.write("locked", "SECRET\r\n");
        ::chmod(dir.file("locked").c_str(), 0);
        std::filesystem::create_directory(dir.file("folder"));
        // ASSERT, because without the FIFO the pipe case would test nothing.
        ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0666), 0);
        std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
        std::filesystem::create_symlink("/dev/full", dir.file("full"));
        std::filesystem::create_symlink(dir.file("nothing"), dir.file("dangling"));
        // sparse: a large size that costs no disk
        dir.write("large", "");
        // One byte over kMaxTextFileBytes; the expected reason below shows that limit as 1048576
        // bytes.
        std::filesystem::resize_file(dir.file("large"), core::kMaxTextFileBytes + 1);
        dir.write("ten", "0123456789");
        ::chmod(dir.path().c_str(), 0755);
        core::testing::GiveToNobody(dir.path());
    }

    TempDir dir;
};

TEST_F(OddFiles, OnlyRegularFilesOfBoundedSizeAreReadAndNothingBlocks) {
    struct Case {
        const char* name;
        const char* status;
        const char* reason;  // part of the reason given
    };
    // A dangling link counts as missing, not unreadable, because its target does not exist.
    const Case cases[] = {
        {"plain", "read", ""},
        {"nothing", "missing", ""},
        {"dangling", "missing", ""},
        {"locked", "unreadable", "Permission denied"},
        {"folder", "unreadable", "folder"},
        {"pipe", "unreadable", "pipe"},
        {"zero", "unreadable", "device"},
        {"large", "unreadable", "larger than 1048576 bytes"},
    };
    // As the unprivileged user, so that mode 000 counts; a child that blocked on the pipe or
    // kept reading /dev/zero would be stopped by the limits.
    const auto run = RunInChild(
        [&] {
            std::ostringstream out;
            for (const Case& c : cases) {
                // Each report line holds the name, status, byte count and, for unreadable objects
                // only, the error text.
                const core::FileRead r = core::ReadWholeFile(dir.file(c.name));
                out << c.name << ' ' << StatusName(r.status) << ' ' << r.bytes.size() << ' '
                    << (r.status == core::ReadStatus::Unreadable ? r.error : "") << '\n';
            }
            return out.str();
        },
        ChildLimits{true, 10.0, size_t{64} << 20});
    ASSERT_TRUE(run.finished) << run.failure;
    std::istringstream lines(run.output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        // Only the name and status are checked at the start of the line. An empty reason matches
        // any line.
        EXPECT_THAT(line, ::testing::StartsWith(std::string(c.name) + " " + c.status + " "));
        EXPECT_THAT(line, HasSubstr(c.reason));
    }
}

TEST_F(OddFiles, SizeBoundIsInclusive) {
    // A limit equal to the file size reads it. One byte less refuses it and returns no bytes.
    EXPECT_EQ(core::ReadWholeFile(dir.file("ten"), 10).bytes, "0123456789");
    const core::FileRead over = core::ReadWholeFile(dir.file("ten"), 9);
    EXPECT_EQ(over.status, core::ReadStatus::Unreadable);
    EXPECT_EQ(over.bytes, "");
}

TEST_F(OddFiles, AppendTakesOnlyRegularFilesAndNeverBlocks) {
    // Runs in a child with a 10 s limit, so an append that blocked on the FIFO without a reader
    // would fail the test instead of hanging it.
    const auto run = RunInChild(
        [&] {
            std::string out;
            for (const char* name : {"new", "plain", "pipe", "folder", "full"})
                out +=
                    std::string(name) + ": " + core::AppendToFile(dir.file(name), "X\r\n") + "\n";
            return out;
        },
        ChildLimits{false, 10.0, 0});
    ASSERT_TRUE(run.finished) << run.failure;
    // An empty string means the append succeeded. The new file is created and the plain file grows
    // by the one line.
    EXPECT_THAT(run.output, HasSubstr("new: \n"));
    EXPECT_THAT(run.output, HasSubstr("plain: \n"));
    EXPECT_THAT(run.output, HasSubstr("pipe: it is a pipe, not a file\n"));
    EXPECT_THAT(run.output, HasSubstr("folder: it is a folder, not a file\n"));
    EXPECT_THAT(run.output, HasSubstr("full: it is a device, not a file\n"));
    EXPECT_EQ(dir.read("new"), "X\r\n");
    EXPECT_EQ(dir.read("plain"), "COM1\r\nP\r\nC\r\nX\r\n");
}

TEST_F(OddFiles, RestrictPermissionsOnlyTakesBitsAway) {
    struct Case {
        mode_t before;
        mode_t after;
    };
    // Each after value is before & 0600: 0755 gives 0600, 0400 stays 0400 because no bit is added,
    // and 0 stays 0.
    for (const Case c : {Case{0644, 0600}, Case{0666, 0600}, Case{0755, 0600}, Case{0600, 0600},
                         Case{0400, 0400}, Case{0, 0}}) {
        ::chmod(dir.file("plain").c_str(), c.before);
        EXPECT_EQ(core::RestrictPermissions(dir.file("plain"), 0600), "");
        struct stat st {};
        ASSERT_EQ(::stat(dir.file("plain").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
    }
    // not a regular file, or none at all: left alone
    EXPECT_EQ(core::RestrictPermissions(dir.file("folder"), 0600), "");
    // The link to /dev/zero is not followed into a change; the check below confirms the device
    // kept its 0666 bits.
    EXPECT_EQ(core::RestrictPermissions(dir.file("zero"), 0600), "");
    EXPECT_EQ(core::RestrictPermissions(dir.file("nothing"), 0600), "");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/zero", &st), 0);
    EXPECT_EQ(st.st_mode & 0666, 0666u);
}

// A save gives a new file the caller's mode and leaves a replaced file's mode as it was, so a
// folder that a site shares among its operators stays usable by all after anyone's save.
TEST(WriteFileAtomic, NewFilesGetTheModeReplacedFilesKeepTheirs) {
    // The first save creates the file with 0600. After chmod to 0660, the second save keeps 0660
    // and the new content, and leaves only the one file in the folder.
    TempDir dir;
    const std::string path = dir.file("F.INI");
    const auto modeOf = [&path] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    };
    EXPECT_EQ(core::WriteFileAtomic(path, "one\r\n", 0600), "");
    EXPECT_EQ(modeOf(), 0600u);

    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    EXPECT_EQ(core::WriteFileAtomic(path, "two\r\n", 0600), "");
    EXPECT_EQ(modeOf(), 0660u);
    EXPECT_EQ(dir.read("F.INI"), "two\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

// Appended files are created as any new file: 0666 less the umask.
TEST(AppendToFile, ANewFileFollowsTheUmask) {
    TempDir dir;
    // The expected mode is 0666 without the mask bits: 022 gives 0644, 002 gives 0664, and 077
    // gives 0600. The old umask is restored right after each append so it affects nothing else.
    for (const mode_t mask : {022u, 002u, 077u}) {
        SCOPED_TRACE(mask);
        const std::string path = dir.file("R" + std::to_string(mask) + ".TXT");
        const mode_t old = ::umask(mask);
        EXPECT_EQ(core::AppendToFile(path, "X\r\n"), "");
        ::umask(old);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    }
}

}  // namespace
