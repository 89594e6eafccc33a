/*
 * Checks how a printer setting splits into server, port and queue. It also sends printouts through
 * the CUPS spooler to a private cupsd whose raw queue passes each job to a socket listener of the
 * test. Jobs must arrive byte for byte, and each failed printout must give one message.
 */
#include "reports/cups/cups_spooler.h"

#include <cups/cups.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "reports/output.h"
#include "tests/reports/golden.h"
#include "tests/reports/private_cupsd.h"
#include "tests/shell/temp_dir.h"

namespace {

using reports::cups::ParseQueueAddress;
using reports::testing::Golden;
using reports::testing::PrinterListener;
using reports::testing::PrivateCupsd;

// A plain name has no host and port 0. The server form takes slashes or backslashes and an
// optional port after a colon. An IPv6 address loses its brackets, and a server with no queue
// gives an empty queue.
TEST(QueueAddress, PlainNamesAndQueuesOnAPrintServer) {
    const struct {
        const char* setting;
        const char* host;
        int port;
        const char* queue;
    } cases[] = {
        {"office", "", 0, "office"},
        {"//printhost/office", "printhost", 0, "office"},
        {"//printhost:8631/office", "printhost", 8631, "office"},
        {"\\\\PRINTHOST\\Office", "PRINTHOST", 0, "Office"},
        {"//[::1]:631/q", "::1", 631, "q"},
        {"//printhost", "printhost", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const reports::cups::QueueAddress a = ParseQueueAddress(c.setting);
        EXPECT_EQ(a.host, c.host);
        EXPECT_EQ(a.port, c.port);
        EXPECT_EQ(a.queue, c.queue);
    }
}

// The program's own output step on a print server of the test's own, whose raw queue sends
// each job to a listener of the test.
class CupsPrinting : public ::testing::Test {
  protected:
    // Without an executable cupsd the fixture skips rather than fails. The listener's port must be
    // known before the raw queue can point at it.
    void SetUp() override {
        if (::access(reports::testing::kCupsd, X_OK) != 0)
            GTEST_SKIP() << "cupsd is not installed (scripts/install-deps.sh --test)";
        ASSERT_NE(printer.port(), 0);
        ASSERT_TRUE(cupsd.start()) << "cupsd did not answer";
        ASSERT_TRUE(cupsd.addRawSocketQueue("tkvraw", printer.port()));
        // the plain queue names go to this server
        cupsSetServer(cupsd.server().c_str());
        output.setSpooler(&spooler);
    }
    // A null server puts CUPS back on its default, so later code does not reach the stopped
    // private server.
    void TearDown() override { cupsSetServer(nullptr); }

    shell::testing::TempDir dir;
    PrinterListener printer;
    // Declared after dir because members are built in declaration order and this server uses dir's
    // path.
    PrivateCupsd cupsd{dir.path()};
    reports::cups::CupsSpooler spooler;
    core::FakeHost host;
    core::SharedState state;
    reports::Output output{host, state};
};

TEST_F(CupsPrinting, AReportAndAFormFeedReachThePrinterUnchanged) {
    const std::string report = Golden("kel2030_standalone_sv.txt");
    state.PrinterName = "tkvraw";
    EXPECT_TRUE(output.PrintOutput(report));
    // Waiting for the first job before sending the second fixes the order the two are compared in
    // below.
    ASSERT_EQ(printer.waitFor(1).size(), 1U);
    // the same queue named with its server
    state.PrinterName = "//" + cupsd.server() + "/tkvraw";
    EXPECT_TRUE(output.PrintOutput("\f"));
    const std::vector<std::string> received = printer.waitFor(2);
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(received[0], report);
    EXPECT_EQ(received[1], "\f");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CupsPrinting, AnUnknownQueueOrAStoppedServerGivesThePrinterError) {
    const std::string unknown = "//" + cupsd.server() + "/nosuchqueue";
    for (const std::string& name : {std::string("nosuchqueue"), unknown}) {
        state.PrinterName = name;
        EXPECT_FALSE(output.PrintOutput("X"));
    }
    cupsd.stop();
    for (const std::string& name : {std::string("tkvraw"), "//" + cupsd.server() + "/tkvraw"}) {
        state.PrinterName = name;
        EXPECT_FALSE(output.PrintOutput("X"));
    }
    // There is one message for each of the four failed printouts; the second is the unknown queue
    // named with its server.
    ASSERT_EQ(host.messages.size(), 4U);
    EXPECT_EQ(host.messages[1].text, "Printer Error, the shared printer: " + unknown +
                                         " not found.  Check printer settings");
    EXPECT_EQ(host.messages[3].title, " ** ERROR **");
    EXPECT_TRUE(printer.documents().empty());
}

}  // namespace
