// frmConfig22 against the simulated reader at 4800-baud timing in virtual time: what a real
// dosimeter's replies decode to, and a write that the re-read shows.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calibration/procedure.h"
#include "core/fake_host.h"
#include "core/shared_state.h"
#include "kel2030/config22_window.h"
#include "kel2030/preset_window.h"
#include "link/link.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tests/core/notice_log.h"
#include "tests/shell/temp_dir.h"

namespace kel2030::testing {
namespace {

class SimulatorTest : public ::testing::Test {
  protected:
    SimulatorTest()
        : reader(std::make_shared<sim::Reader>(host.clock(), sim::Timing::Wire())),
          link(host, state, sim::MakePortFactory(reader)),
          window(host, session, driver, registry, picStatusbar1, picStatusbar2) {
        state.PortDevice = "simulator";
    }

    void open() {
        link.openPort();
        window.load();
        host.advance(1.0);
    }
    // Inserts a dosimeter and lets the insertion poll identify and read it.
    void insert(sim::Dosimeter d) {
        reader->insert(std::move(d));
        host.advance(3.0);
        ASSERT_TRUE(state.DosimeterPresent);
        ASSERT_FALSE(host.busyCursor);
    }
    void insert(sim::Family f) { insert(sim::Dosimeter::Make(f)); }
    sim::Dosimeter dosimeter() { return reader->dosimeter().value(); }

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
    Config22Window window;
};

TEST_F(SimulatorTest, Kel2232InSystemMode) {
    open();
    insert(sim::Family::Kel2232);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(window.txtSerial.text(), "12345");
    EXPECT_EQ(window.lblVersion.caption(), "1V52.10298");
    EXPECT_EQ(window.txtTestResult.text(), "098  101");
    EXPECT_EQ(window.txtFieldValue.text(), "S10403");  // calibrated at 3000 µSv/h
    EXPECT_EQ(state.CalibrationCoefficientText, "10403");
    EXPECT_TRUE(window.optSystem.value());
    EXPECT_TRUE(window.txtAl_1.visible());
    EXPECT_EQ(window.txtTimerAl.text(), "165:42:03");
    EXPECT_EQ(window.txtGM.text(), "123.4");
    EXPECT_EQ(window.lblDoseRate.caption(), "2.5");
    EXPECT_EQ(window.lblDose.caption(), "123");
    EXPECT_EQ(window.txtDral.text(), "100");
    EXPECT_EQ(window.txtAl_0.text(), "1000");
    EXPECT_EQ(window.txtAl_1.text(), "5000");
    EXPECT_EQ(window.lbltDrTime.caption(), "00:59:16");  // 100000 ticks: 3555.6 s
    EXPECT_EQ(window.TxtID.text(), "4711");
    EXPECT_TRUE(window.OptState_1.value());
    EXPECT_EQ(window.txtWork.text(), "42");
    EXPECT_EQ(window.lblBatt.caption(), "87");
    EXPECT_TRUE(window.optChrp0.value());
    EXPECT_EQ(window.txtMemo.text(), "SYSTEM DEMO");
    EXPECT_EQ(window.lblUnit_0.caption(), "µSv");
    EXPECT_TRUE(window.chkDoseRateAlarm.enabled());
    EXPECT_FALSE(window.chkDoseAlarm.enabled());
    host.advance(1.0);
    EXPECT_EQ(window.caption().rfind("KEL-22/32 Configuration   ", 0), 0u);
}

TEST_F(SimulatorTest, Kel2030InStandAloneMode) {
    open();
    insert(sim::Family::Kel2030);
    EXPECT_TRUE(window.optStandAlone.value());
    EXPECT_FALSE(window.txtAl_1.visible());
    EXPECT_EQ(window.txtTimerAl.text(), "00:00:00");  // FFFFFF ticks: timer alarm off
    EXPECT_EQ(window.chkDoseAlarm.value(), 1);
    EXPECT_TRUE(window.OptState_0.value());  // "_S80": the high bit is not the status
    EXPECT_EQ(window.txtMemo.text(), "DEMO");
    host.advance(1.0);
    EXPECT_EQ(window.caption().rfind("KEL-20/30 Configuration   ", 0), 0u);
}

TEST_F(SimulatorTest, ReadAsAdosimeterInRUnitsWithFlags) {
    open();
    sim::Dosimeter d = sim::Dosimeter::Make(sim::Family::Kel2232);
    d.settingsK = 0xC8;
    d.flags = 0x81;
    insert(d);
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.lblDose.caption(), "123,4");
    EXPECT_EQ(window.lblUnit_3.caption(), "mR");
    EXPECT_EQ(window.lblUnitDR_0.caption(), "mR/h");
    EXPECT_TRUE(window.lblFlag_0.visible());
    EXPECT_TRUE(window.lblFlag_7.visible());
    EXPECT_FALSE(window.lblFlag_1.visible());
}

TEST_F(SimulatorTest, WriteThenReReadShowsTheEdit) {
    open();
    insert(sim::Family::Kel2232);
    window.txtMemo.setText("ROOM 12");
    window.txtAl_0.setText("12.5");
    window.txtAl_1.setText("60");
    window.txtAl_1.blur();
    window.txtDral.setText("2.5");
    window.txtTimerAl.setText("5400");
    window.txtTimerAl.blur();
    EXPECT_EQ(window.txtTimerAl.text(), "01:30:00");
    window.optChrp3.userClick();
    window.TxtID.setText("99");
    window.txtWork.setText("7");
    window.OptState_2.userClick();
    window.Check2.userClick();
    window.chkDoseRateAlarm.setValue(1);
    window.Okei.click();

    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(host.busyCursor);
    const sim::Dosimeter d = dosimeter();
    EXPECT_EQ(d.memo, "ROOM 12");
    EXPECT_EQ(d.doseAlarms, (std::vector<uint32_t>{125, 600}));
    EXPECT_EQ(d.doseRateAlarm, 25u);
    EXPECT_EQ(d.timerAlarm, 151875u);  // 5400 s in ticks of 128/3600 s
    EXPECT_EQ(d.chirp, 3);
    EXPECT_EQ(d.id, 99u);
    EXPECT_EQ(d.work, 7u);
    EXPECT_EQ(d.status, 2);
    EXPECT_EQ(d.settingsK, 0xC4);
    EXPECT_EQ(d.settingsk, 0x03);

    // the window shows what the dosimeter now holds: set the boxes aside and read again
    window.txtMemo.setText("");
    window.txtAl_0.setText("");
    window.optChrp0.userClick();
    window.ReadKEL.click();
    EXPECT_EQ(window.txtMemo.text(), "ROOM 12");
    EXPECT_EQ(window.txtAl_0.text(), "12.5");
    EXPECT_EQ(window.txtAl_1.text(), "60");
    EXPECT_EQ(window.txtDral.text(), "2.5");
    EXPECT_EQ(window.txtTimerAl.text(), "01:30:00");
    EXPECT_TRUE(window.optChrp3.value());
    EXPECT_EQ(window.TxtID.text(), "99");
    EXPECT_EQ(window.txtWork.text(), "7");
    EXPECT_TRUE(window.OptState_2.value());
    EXPECT_EQ(window.Check2.value(), 1);
    EXPECT_EQ(window.chkDoseRateAlarm.value(), 1);
}

TEST_F(SimulatorTest, StandAloneWriteKeepsOneAlarm) {
    open();
    insert(sim::Family::Kel2030);
    window.txtAl_0.setText("30");
    window.txtTimerAl.setText("0:0:0");
    window.txtTimerAl.blur();
    window.Okei.click();
    EXPECT_EQ(dosimeter().doseAlarms, std::vector<uint32_t>{300});
    EXPECT_EQ(dosimeter().timerAlarm, 0u);
    EXPECT_EQ(window.txtAl_0.text(), "30");
    EXPECT_EQ(window.txtTimerAl.text(), "00:00:00");
}

TEST_F(SimulatorTest, FactoryWritesUnitsAndTheUnlockedSerial) {
    state.FactoryCode = "TOLMA";
    open();
    insert(sim::Family::Kel2232);
    for (char c : std::string("JUV")) {
        int key = static_cast<unsigned char>(c);
        window.onKeyPreview(key);
    }
    window.txtSerial.setText("777");
    window.optR.userClick();
    window.Okei.click();
    EXPECT_EQ(dosimeter().serial, 777u);
    EXPECT_EQ(dosimeter().settingsK & 0x08, 0x08);
    EXPECT_EQ(window.txtSerial.text(), "777");
    EXPECT_TRUE(window.optR.value());
    EXPECT_EQ(window.lblDose.caption(), "123,4");
}

TEST_F(SimulatorTest, WithoutTheUnlockTheSerialAndUnitsStay) {
    open();
    insert(sim::Family::Kel2232);
    window.txtSerial.setText("777");
    window.optR.setValue(true);
    window.Okei.click();
    EXPECT_EQ(dosimeter().serial, 0x3039u);
    EXPECT_EQ(dosimeter().settingsK & 0x08, 0);
    EXPECT_TRUE(window.optSv.value());  // the full read carries the units, not the serial
}

TEST_F(SimulatorTest, DosimeterTakenOutDuringTheReadIsReadAgainWhenBack) {
    open();
    reader->insert(sim::Family::Kel2232);
    reader->removeDuringReply(4);  // half-way through "R_C_K_k_O_G_F"'s reply
    host.advance(3.0);
    EXPECT_FALSE(state.DosimeterPresent);
    EXPECT_TRUE(window.ReadKEL.enabled());
    reader->insert(sim::Family::Kel2030);
    host.advance(3.0);
    EXPECT_TRUE(state.DosimeterPresent);
    EXPECT_EQ(window.txtMemo.text(), "DEMO");
}

TEST_F(SimulatorTest, KeepAlivePollsTheReader) {
    open();
    insert(sim::Family::Kel2232);
    reader->clearReceived();
    host.advance(8.5);
    int polls = 0;
    for (const std::string& line : reader->received())
        polls += line == "&" ? 1 : 0;
    EXPECT_EQ(polls, 2);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_NE(picStatusbar2.text(), "COMMUNICATION ERROR, REMOVE DOSIMETER !");
}

TEST_F(SimulatorTest, PresetSetThenWriteWritesThePresetToTheDosimeter) {
    shell::testing::TempDir dir;
    dir.write("set2.txt",
              " 1 \r\nFalse\r\nFalse\r\nFalse\r\nTrue\r\nFalse\r\n"  // chirper, rate 3
              " 1 \r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n 1 \r\n 1 \r\n"    // button ... alarm ack.
              " 0 \r\n 1 \r\n 1 \r\n"                                // dose rate with ID
              "False\r\nTrue\r\nTrue\r\nFalse\r\n"                   // Stand Alone, Sv
              " 1 \r\n 0 \r\n"                                       // set and show
              "30\r\n\r\n01:30:00\r\n2.5\r\nStand alone, 3 mSv\r\n");
    PresetWindows presets(host, state, window, dir.path());
    host.onModal["frmDefSet2"] = [](core::Window& w) {
        dynamic_cast<PresetWindow&>(w).Command2.click();  // SET
    };
    open();
    insert(sim::Family::Kel2232);  // System mode, chirper and button on, no functions
    const sim::Dosimeter before = dosimeter();

    window.Conf2.click();
    EXPECT_EQ(dosimeter(), before);  // SET alone changes only the window
    EXPECT_TRUE(window.optStandAlone.value());
    EXPECT_FALSE(window.txtAl_1.visible());

    window.Okei.click();
    EXPECT_TRUE(host.messages.empty());
    const sim::Dosimeter d = dosimeter();
    // K: chirper, button, ID, alarm ack., Sv, dose rate; k: set and show, dose clear, switch,
    // display, Stand Alone
    EXPECT_EQ(d.settingsK, 0xF4);
    EXPECT_EQ(d.settingsk, 0xB8);
    EXPECT_EQ(d.chirp, 3);
    EXPECT_EQ(d.doseAlarms, std::vector<uint32_t>{300});
    EXPECT_EQ(d.doseRateAlarm, 25u);
    EXPECT_EQ(d.timerAlarm, 151875u);  // 5400 s in ticks of 128/3600 s
    EXPECT_EQ(d.memo, before.memo);    // a preset holds no identity, memo or status
    EXPECT_EQ(d.id, before.id);
    EXPECT_EQ(window.txtAl_0.text(), "30");  // and the re-read shows it
    EXPECT_TRUE(window.optChrp3.value());
}

TEST_F(SimulatorTest, CalibrationChangesTheCoefficientShownWhenTheDosimeterIsBack) {
    state.FactoryCode = "TOLMA";
    state.Password = "NONE";
    calibration::Procedure procedure(host, state, session, [] { return true; });
    window.setCalibration(procedure);
    open();
    insert(sim::Family::Kel2030);
    const std::string before = window.txtFieldValue.text();
    host.onModal["frmCalibrate"] = [&](core::Window&) {
        procedure.calibrateWindow().txtFieldValue.setText("20000");
        procedure.calibrateWindow().cmdCalibrate.click();
    };
    host.onModal["frmCalibMsg"] = [&](core::Window& w) {
        host.post(5.0, [&] { reader->remove(); });
        while (w.loaded())
            host.processEvents(10.0);
    };
    window.cmdCalibrate.click();
    EXPECT_FALSE(procedure.messageWindow().loaded());
    host.advance(10.0);  // in the field
    EXPECT_FALSE(state.DosimeterPresent);
    ASSERT_TRUE(reader->reinsert());
    EXPECT_EQ(dosimeter().calibrationValue, 200000U);
    EXPECT_EQ(session.eventLog().entries().at(2).text,
              "Calibration accepted (code " + state.CalibrationCode + ")");
    host.advance(3.0);
    ASSERT_TRUE(state.DosimeterPresent);
    EXPECT_NE(window.txtFieldValue.text(), before);
    EXPECT_EQ(window.txtFieldValue.text(),
              "S" + std::to_string(sim::CalibrationCoefficient(dosimeter(), 'S', 200000)));
    EXPECT_EQ(state.CalibrationCoefficientText, window.txtFieldValue.text().substr(1));
}

TEST_F(SimulatorTest, ResetDoseAndServiceCounter) {
    open();
    insert(sim::Family::Kel2030);
    window.confirm = [](const std::string&) { return true; };
    window.txtGM.setText("KLOVA");
    window.cmdResetDose.click();
    EXPECT_EQ(window.lblDose.caption(), "0");
    EXPECT_EQ(window.lblDoseRate.caption(), "0.0");
    EXPECT_EQ(window.txtGM.text(), "0.0");
    EXPECT_EQ(dosimeter().dose, 0U);
    EXPECT_EQ(dosimeter().serviceCounter, 0U);
    EXPECT_TRUE(window.ReadKEL.enabled());
}

// The write checked against its re-read: the status line names what did not take.
TEST_F(SimulatorTest, WriteIsVerifiedAgainstTheReRead) {
    open();
    insert(sim::Family::Kel2232);
    auto* line = dynamic_cast<core::Notice*>(window.find("lblProgress"));
    ASSERT_NE(line, nullptr);
    window.txtMemo.setText("ROOM 12");
    window.Okei.click();
    EXPECT_EQ(line->caption(), "Written and verified");

    // a dosimeter that acknowledges the alarm levels but keeps its own
    reader->update([](sim::Dosimeter& d) { d.ignoredWrites = "L"; });
    const std::string before = window.txtAl_1.text();
    window.txtAl_1.setText("999");
    window.Okei.click();
    EXPECT_EQ(line->caption(), "Dose alarm 2: 999 µSv written, " +
                                   (before.empty() ? std::string("none") : before + " µSv") +
                                   " read back");
    EXPECT_EQ(line->tone(), core::Notice::Tone::Warning);

    // R units outside factory mode (a preset may select them): the dosimeter keeps Sv
    reader->update([](sim::Dosimeter& d) { d.ignoredWrites.clear(); });
    window.optR.setValue(true);
    window.Okei.click();
    EXPECT_EQ(line->caption(), "Units: still Sv — the units are written only in factory mode");
}

// The event log of an insertion, the writes and the removal, in the order they happened.
TEST_F(SimulatorTest, EventLogTellsWhatHappenedInWords) {
    open();
    insert(sim::Family::Kel2232);
    window.Okei.click();
    // a dosimeter that acknowledges the alarm levels but keeps its own
    reader->update([](sim::Dosimeter& d) { d.ignoredWrites = "L"; });
    window.txtAl_1.setText("999");
    window.Okei.click();
    reader->update([](sim::Dosimeter& d) { d.ignoredWrites.clear(); });
    ASSERT_EQ(window.txtAl_1.text(), "5000");  // as read back
    // the identity command gets no answer, then the write goes on
    reader->silence(4);
    window.Okei.click();
    window.cmdResetDose.click();  // nothing confirmed: only the read-back, not logged
    reader->remove();
    host.advance(2.0);

    const std::vector<std::string> expected{
        "Dosimeter identified (KEL-20/30 family)",
        "Dosimeter 12345 (KEL-22/32) read",
        "Write: 8 commands, verified",
        "Write: 8 commands; Dose alarm 2: 999 µSv written, 5000 µSv read back",
        "No reply to W_I (3 retries)",
        "Write: command 1 of 8 not acknowledged (W_I)",
        "Write: 8 commands; 1 command was not acknowledged",
        "Dosimeter 12345 removed",
    };
    std::vector<std::string> texts;
    for (const device::LogEntry& e : session.eventLog().entries())
        texts.push_back(e.text);
    EXPECT_EQ(texts, expected);
    // stamped with the local time of day
    for (const device::LogEntry& e : session.eventLog().entries())
        EXPECT_EQ(e.time.size(), 8u) << e.time;
}

// A dosimeter of a type the program does not serve: its box comes back at every detection until
// it is taken out, while the status line says once what is going on instead of flashing
// "Identifying…" at each detection.
TEST_F(SimulatorTest, AWrongTypeDosimeterGetsItsBoxAtEachDetectionAndOneSteadyLine) {
    open();
    core::Notice& line = core::testing::NoticeNamed(window, "lblProgress");
    std::vector<std::string> captions;
    core::testing::LogCaptions(line, captions);
    reader->insert(sim::Family::WrongType);
    host.advance(8.0);
    ASSERT_GE(host.messages.size(), 3u);
    for (const core::Message& m : host.messages) {
        EXPECT_EQ(m.text, "Wrong Dosimeter Type, Remove Dosimeter !");
        EXPECT_EQ(m.title, "ERROR");
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Identifying…", device::kWrongTypeLine}));
    EXPECT_EQ(line.tone(), core::Notice::Tone::Warning);
    EXPECT_FALSE(state.DosimeterPresent);

    // out: the line goes; a dosimeter the program serves is identified and read as ever
    reader->remove();
    host.advance(1.0);
    EXPECT_EQ(line.caption(), "");
    const size_t boxes = host.messages.size();
    captions.clear();
    insert(sim::Family::Kel2030);
    EXPECT_EQ(host.messages.size(), boxes);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Identifying…");
    EXPECT_EQ(captions.back(), "");
}

}  // namespace
}  // namespace kel2030::testing
