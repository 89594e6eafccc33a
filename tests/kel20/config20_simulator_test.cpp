// frmConfig20 against the simulated reader at 4800-baud timing in virtual time: what a KEL-20's
// replies decode to, and writes that the re-read shows.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/shared_state.h"
#include "kel20/config20_window.h"
#include "link/link.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tests/shell/temp_dir.h"

namespace kel20::testing {
namespace {

class SimulatorTest : public ::testing::Test {
  protected:
    // The window talks to the simulated reader through the real link. Every wait is in virtual
    // time, so the fixed advances in open and insert give the timers and the 4800-baud exchanges
    // time to finish.
    SimulatorTest()
        : reader(std::make_shared<sim::Reader>(host.clock(), sim::Timing::Wire())),
          link(host, state, sim::MakePortFactory(reader)),
          window(host, session, driver, registry, picStatusbar1, picStatusbar2, dir.path()) {
        // Set before open() calls openPort, so the link uses the simulator's port factory.
        state.PortDevice = "simulator";
    }

    // The port is opened before the load so that the window's first tick, one virtual second
    // later, finds it open with the reader empty.
    void open() {
        link.openPort();
        window.load();
        host.advance(1.0);
    }
    // Inserts a dosimeter and lets the insertion poll identify and read it.
    void insert(sim::Dosimeter d) {
        reader->insert(std::move(d));
        // Three seconds cover detection, identification and the full read at wire timing. A failed
        // ASSERT returns only from insert, and gtest then ends the calling test once the failure
        // is recorded.
        host.advance(3.0);
        ASSERT_TRUE(state.DosimeterPresent);
        ASSERT_FALSE(host.busyCursor);
    }
    sim::Dosimeter dosimeter() { return reader->dosimeter().value(); }

    // Members are built in declaration order. Host and state come before the reader, link and
    // session that take them, and the status boxes before the window, so reordering would hand a
    // constructor an unbuilt member.
    shell::testing::TempDir dir;
    core::FakeHost host;
    core::SharedState state;
    std::shared_ptr<sim::Reader> reader;
    comm::Link link;
    device::Session session{host, state, link};
    device::Registry registry;
    Driver driver;
    core::Window mainWindow{host, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main};
    core::StatusBox picStatusbar1{mainWindow, "picStatusbar1"};
    core::StatusBox picStatusbar2{mainWindow, "picStatusbar2"};
    Config20Window window;
};

// The default simulated KEL-20 must decode without any message. Its clear status flags leave every
// status label hidden.
TEST_F(SimulatorTest, Kel20) {
    open();
    insert(sim::Dosimeter::Make(sim::Family::Kel20));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(window.lblVersion.caption(), "070596");
    EXPECT_EQ(state.DosimeterVersion, "1V1.070596");
    EXPECT_EQ(window.txtSerial.text(), "1234");
    EXPECT_EQ(window.txtTestResult.text(), "101  099");
    EXPECT_EQ(window.txtFieldValue.text().substr(0, 1), "S");
    EXPECT_TRUE(window.optSv.value());
    EXPECT_TRUE(window.Option4.value());   // 1 mSv
    EXPECT_TRUE(window.Option11.value());  // 100 µSv/h
    EXPECT_TRUE(window.optChrp1.value());
    EXPECT_EQ(window.lblDose.caption(), "123");
    EXPECT_EQ(window.lblUnit.caption(), "µSv");
    EXPECT_EQ(window.chkButton.value(), 1);
    for (const core::Label* l : window.statusLabels)
        EXPECT_FALSE(l->visible()) << l->name();
}

TEST_F(SimulatorTest, CustomAlarmsInBothUnitSystems) {
    struct Case {
        bool rUnits;
        const char* serial;
        const char* dose;
        const char* doseUnit;
        const char* rate;
        const char* rateUnit;
        const char* shownDose;
        const char* lblUnit;
    };
    // The same stored alarms read back in each unit system: 2.5 mSv equals 0.25 R, 150 µSv/h
    // equals 15 mR/h, and the dose of 1234 µSv shows as 123.4 mR.
    const Case cases[] = {
        {false, "2001", "2.5", "mSv", "150", "µSv/h", "1234", "µSv"},
        {true, "2002", "0.25", "R", "15", "mR/h", "123.4", "mR"},
    };
    open();
    for (const Case& c : cases) {
        insert(sim::Dosimeter::MakeKel20CustomAlarms(c.rUnits));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(window.txtSerial.text(), c.serial);
        EXPECT_EQ(window.optR.value(), c.rUnits);
        EXPECT_TRUE(window.Option8.value());
        EXPECT_TRUE(window.txtDoseAlarm.visible());
        EXPECT_EQ(window.txtDoseAlarm.text(), c.dose);
        EXPECT_EQ(window.listDA.items()[static_cast<size_t>(window.listDA.listIndex())],
                  c.doseUnit);
        EXPECT_TRUE(window.Option16.value());
        EXPECT_EQ(window.txtDoseRateAlarm.text(), c.rate);
        EXPECT_EQ(window.listDRA.items()[static_cast<size_t>(window.listDRA.listIndex())],
                  c.rateUnit);
        EXPECT_EQ(window.lblDose.caption(), c.shownDose);
        EXPECT_EQ(window.lblUnit.caption(), c.lblUnit);
        // Removing the dosimeter and polling for a second returns the window to the empty state,
        // so the next insert is detected afresh.
        reader->remove();
        host.advance(1.0);
    }
}

TEST_F(SimulatorTest, WriteThenReReadShowsTheEdit) {
    open();
    insert(sim::Dosimeter::MakeKel20CustomAlarms(true));
    // a custom dose alarm of 2 R, a fixed dose-rate alarm of 10 mR/h, display dose rate, chirp
    // per 1 mR, display and dose clear added to the push button's functions
    window.txtDoseAlarm.setText("2");
    window.listDA.setListIndex(1);
    window.Option11.userClick();
    window.Check2.userClick();
    window.optChrp3.userClick();
    window.chkDisplay.userClick();
    window.chkDoseClear.userClick();
    // Okei writes the edits and then re-reads the dosimeter, which the checks on the window below
    // depend on.
    window.Okei.click();

    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(host.busyCursor);
    const sim::Dosimeter d = dosimeter();
    EXPECT_EQ(d.doseAlarmCode, "2003");  // 2 R = 20 mSv
    // 0102 is the dose-rate code that the decode tests map to Option11.
    EXPECT_EQ(d.doseRateAlarmCode, "0102");
    EXPECT_EQ(d.chirp, 3);
    // K1 dose alarm and dose clear, K2 display and button, K3 chirper and dose rate (R units)
    EXPECT_EQ(d.kel20Settings, 0xAB6);
    EXPECT_EQ(d.serial, 2002u);  // outside the factory the serial number is not written

    // the re-read shows what the dosimeter holds
    EXPECT_TRUE(window.Option8.value());
    EXPECT_EQ(window.txtDoseAlarm.text(), "2");
    EXPECT_EQ(window.listDA.listIndex(), 1);
    EXPECT_TRUE(window.Option11.value());
    EXPECT_FALSE(window.txtDoseRateAlarm.visible());
    EXPECT_EQ(window.Check2.value(), 1);
    EXPECT_TRUE(window.optChrp3.value());
    EXPECT_EQ(window.chkDisplay.value(), 1);
    EXPECT_EQ(window.chkDoseClear.value(), 1);
    EXPECT_EQ(window.chkSwitch.value(), 0);
    EXPECT_TRUE(window.optR.value());
}

TEST_F(SimulatorTest, FactoryWriteChangesSerialAndUnits) {
    // With the factory code set, the write also changes the serial number and the unit system.
    state.FactoryCode = "TOLMA";
    open();
    insert(sim::Dosimeter::Make(sim::Family::Kel20));
    window.txtSerial.setText("4711");
    window.optR.userClick();
    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(dosimeter().serial, 4711u);
    EXPECT_EQ(window.txtSerial.text(), "4711");
    EXPECT_TRUE(window.optR.value());
    // After the re-read, the 123 µSv dose reads 12.3 mR, and Option4 stays selected under its new
    // caption.
    EXPECT_EQ(window.lblDose.caption(), "12.3");
    EXPECT_EQ(window.Option4.caption(), "100 mR");
    EXPECT_TRUE(window.Option4.value());  // 1 mSv is 100 mR
}

TEST_F(SimulatorTest, LowBatteryDosimeterKeepsItsConfiguration) {
    open();
    sim::Dosimeter d = sim::Dosimeter::Make(sim::Family::Kel20);
    // 0x80 sets the status digits that the decode tests map to the low-battery label.
    d.flags = 0x80;
    reader->insert(d);
    host.advance(3.0);
    EXPECT_TRUE(window.lblLOBAT.visible());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "Low battery. Dosimeter configuration can not be written into EEPROM.");
    host.messages.clear();
    window.Option2.userClick();
    window.Okei.click();  // taken, but the EEPROM keeps its values
    // 0103 is what the default dosimeter already held, so Option2's level never reached it.
    EXPECT_EQ(dosimeter().doseAlarmCode, "0103");
    EXPECT_TRUE(window.Option4.value());
    // The messages were cleared before the write, so the one message here comes from the re-read
    // finding the low battery again.
    EXPECT_EQ(host.messages.size(), 1u);  // the re-read tells again
}

// The event log of a dose reset and a write the dosimeter refused, which stops at its first
// command.
TEST_F(SimulatorTest, EventLogOfAResetAndAStoppedWrite) {
    open();
    insert(sim::Dosimeter::Make(sim::Family::Kel20));
    // Answers the reset's confirmation question with Yes.
    host.answers.push_back(core::Answer::Yes);
    window.cmdResetDose.click();
    // Four error replies use up the attempts on the write's first command, so the write stops
    // there, as the log shows.
    reader->errorReplies(4);
    window.Okei.click();
    reader->remove();
    host.advance(2.0);

    const std::vector<std::string> expected{
        "Dosimeter identified (KEL-20 family)",
        "Dosimeter 1234 (KEL-20) read",
        "Dose reset",
        "Write: command 1 of 2 not acknowledged (W_P)",
        "Write: stopped at command 1 of 2",
        "Dosimeter 1234 removed",
    };
    // Only the log texts are compared, in order.
    std::vector<std::string> texts;
    for (const device::LogEntry& e : session.eventLog().entries())
        texts.push_back(e.text);
    EXPECT_EQ(texts, expected);
}

}  // namespace
}  // namespace kel20::testing
