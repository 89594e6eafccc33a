// tkv3-term on a reader behind a network serial server: detection and a KEL-20/30 read typed
// line by line, with the protocol trace of the same conversation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "link/frame.h"
#include "rfc2217_test_server.h"

namespace comm::rfc2217 {
namespace {

using namespace comm::rfc2217::testing;
namespace fs = std::filesystem;

// The scripted reader's replies, checksum removed.
struct Turn {
    std::string typed;
    std::string reply;  // what tkv3-term prints after "< " (or "! ")
};

// The turns are typed in this order. After each data read comes "!", which is sent with no reply
// awaited, so tkv3-term prints a "! " line for it and the trace gets no received line.
const std::vector<Turn> kConversation = {
    {"&", "< !"},
    {"R_A", "< #R_A0152V3.15"},
    {"!", "! no reply awaited"},
    {"R_R_A_F_j_C", "< #R_R00162A_A52V3.15   _F00_jOK1OK2_C+00000003E8"},
    {"!", "! no reply awaited"},
    {"R_C_K_k_O_G_F", "< #R_C+00000003E8_KC8_k00_O000000_G0000000F_F00"},
    {"!", "! no reply awaited"},
    {"R_P_D_U_L_Q_T", "< #R_P000019_D0004D2_U000064_L2000320000064_Q000100_T"},
    {"!", "! no reply awaited"},
    {"R_I_S_W_V", "< #R_I00003039_S01_W00007B_V5A"},
    {"!", "! no reply awaited"},
    {"R_u_M1", "< #R_u2_M1NETWORK READER"},
    {"!", "! no reply awaited"},
};

// Commands "&", "?" and "!" go out as typed, and anything else goes through Frame, so "R_A" is
// expected as Frame("R_A"). The "> " lines tkv3-term prints and the "> " lines in the trace both
// show this form.
std::string sent(const std::string& typed) {
    return typed == "&" || typed == "?" || typed == "!" ? typed : Frame(typed);
}

TEST(Rfc2217Term, DetectionAndKel2030ReadThroughANetworkSerialServer) {
    // The reader server is a Python script, so without the interpreter the test is skipped rather
    // than failed.
    if (access(kPython, X_OK) != 0)
        GTEST_SKIP() << "no " << kPython;
    ReaderServer server;
    ASSERT_GT(server.port, 0);
    // The scripted reader reports DSR high, which shows in the trace as "! dsr-high" right after
    // the open. Waiting for "ok dsr" makes sure the setting is in place before tkv3-term connects.
    server.process.command("dsr 1");  // a dosimeter sits in the reader
    ASSERT_TRUE(server.process.waitFor("ok dsr"));

    // The port number in the file name keeps parallel runs apart, and removing the file first
    // leaves only this run's lines in it.
    const fs::path trace =
        fs::temp_directory_path() / ("tkv_rfc2217_term_" + std::to_string(server.port) + ".txt");
    fs::remove(trace);
    ServerProcess term({TKV3_TERM, "--port", server.device(), "--trace", trace.string()});
    for (const Turn& t : kConversation)
        term.command(t.typed);
    // Closing stdin ends the typed input, so tkv3-term exits and its output ends, which stops the
    // reading loop below.
    term.closeInput();

    std::vector<std::string> out;
    while (auto line = term.readLine(20.0))
        out.push_back(*line);
    EXPECT_EQ(term.exitStatus(), 0);

    std::vector<std::string> expected;
    for (const Turn& t : kConversation) {
        expected.push_back("> " + sent(t.typed));
        expected.push_back(t.reply);
    }
    EXPECT_EQ(out, expected);

    // The trace holds the same conversation, replies as they arrived with their checksums.
    std::vector<std::string> want = {"! open " + server.device(), "! dsr-high"};
    for (const Turn& t : kConversation) {
        want.push_back("> " + sent(t.typed));
        // Replies are kept without their checksum, but the trace shows data lines as received. For
        // "< #R_A0152V3.15" the body is "R_A0152V3.15", and the expected line is "< #" + body +
        // CheckSum(body).
        if (t.reply.rfind("< #", 0) == 0) {
            const std::string body = t.reply.substr(3);
            want.push_back("< #" + body + CheckSum(body));
        } else if (t.reply[0] == '<') {
            want.push_back(t.reply);
        }
    }
    std::ifstream in(trace, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> got;
    // Each trace line is seconds with three decimals, a space, the marked text and a CR before the
    // LF that getline strips. Only the part after the time is compared, because the time varies
    // from run to run.
    const std::regex timed(R"(^\d+\.\d{3} ([<>!] .*)\r$)");
    std::string line;
    while (std::getline(all, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, timed)) << line;
        got.push_back(m[1]);
    }
    EXPECT_EQ(got, want);
    fs::remove(trace);
}

TEST(Rfc2217Term, UnreachableServerEndsWithThePortOpenMessage) {
    // FreeTcpPort gives a loopback port nobody listens on, so the connection is refused: exit
    // status 1, and the first output line carries the system's refusal text.
    const std::string device = "rfc2217://127.0.0.1:" + std::to_string(FreeTcpPort());
    ServerProcess term({TKV3_TERM, "--port", device});
    term.closeInput();
    std::vector<std::string> out;
    while (auto line = term.readLine(20.0))
        out.push_back(*line);
    EXPECT_EQ(term.exitStatus(), 1);
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out[0].find("Connection refused"), std::string::npos) << out[0];
}

}  // namespace
}  // namespace comm::rfc2217
