/*
 * Drives the simulator panel on a fake host against a shared sim::Reader. The insert buttons put
 * one family's dosimeter into the single slot and disable themselves until cmdRemove takes it out;
 * cmdReinsert puts back the last one taken out, writes included. The fault buttons arm reader
 * faults for the count in txtCount, chkPolls choosing which lines they hit, and the read-outs
 * catch up with the reader on a timer. The tests that use the controls call load() first.
 */
#include "app/sim_panel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "core/fake_host.h"
#include "ui/layout.h"

namespace {

class SimPanelTest : public testing::Test {
  protected:
    core::FakeHost host;
    // Declared before panel, so the reader exists when panel is built with it from the member
    // initialisers.
    std::shared_ptr<sim::Reader> reader =
        std::make_shared<sim::Reader>(host.clock(), sim::Timing::Instant());
    app::SimPanel panel{host, reader};
};

TEST_F(SimPanelTest, EachButtonPutsItsKindOfDosimeterIntoTheEmptySlot) {
    panel.load();
    struct Case {
        core::CommandButton* button;
        sim::Family family;
    };
    const Case cases[] = {
        {&panel.cmdInsert0, sim::Family::Kel20},
        {&panel.cmdInsert1, sim::Family::Kel2030},
        {&panel.cmdInsert2, sim::Family::Kel2232},
        {&panel.cmdInsert3, sim::Family::WrongType},
    };
    // Each case starts from an empty slot because the one before it ends with cmdRemove.
    for (const Case& c : cases) {
        EXPECT_EQ(panel.lblSlot.caption(), "Reader slot: empty");
        EXPECT_FALSE(panel.cmdRemove.enabled());
        c.button->click();
        ASSERT_TRUE(reader->present());
        EXPECT_EQ(reader->dosimeter()->family, c.family);
        // The slot caption names the family of the dosimeter inserted, as sim::FamilyName gives
        // it.
        EXPECT_NE(panel.lblSlot.caption().find(std::string(sim::FamilyName(c.family))),
                  std::string::npos);
        // One slot: nothing more goes in until it is taken out.
        EXPECT_FALSE(panel.cmdInsert0.enabled());
        EXPECT_FALSE(panel.cmdInsert3.enabled());
        EXPECT_FALSE(panel.cmdInsert5.enabled());
        panel.cmdRemove.click();
        EXPECT_FALSE(reader->present());
        EXPECT_TRUE(panel.cmdInsert1.enabled());
    }
}

TEST_F(SimPanelTest, KEL20sWithCustomAlarmsInBothUnitSystems) {
    panel.load();
    struct Case {
        core::CommandButton* button;
        uint16_t settings;  // K3 bit 0: Sv units
    };
    // The two settings differ only in bit 0, so cmdInsert4 gives a KEL-20 in Sv units and
    // cmdInsert5 one in R units.
    for (const Case& c : {Case{&panel.cmdInsert4, 0x835}, Case{&panel.cmdInsert5, 0x834}}) {
        c.button->click();
        const sim::Dosimeter d = reader->dosimeter().value();
        EXPECT_EQ(d.family, sim::Family::Kel20);
        EXPECT_EQ(d.kel20Settings, c.settings);
        EXPECT_EQ(d.doseAlarmCode, "0253");
        EXPECT_EQ(d.doseRateAlarmCode, "1501");
        EXPECT_FALSE(panel.cmdInsert4.enabled());
        panel.cmdRemove.click();
    }
}

TEST_F(SimPanelTest, ReinsertPutsBackTheDosimeterTakenOutWithWhatWasWrittenToIt) {
    panel.load();
    EXPECT_FALSE(panel.cmdReinsert.enabled());
    panel.cmdInsert1.click();
    // A write made while the dosimeter is in; reinsert must bring back this dose of 0, not a new
    // dosimeter.
    reader->update([](sim::Dosimeter& d) { d.dose = 0; });
    EXPECT_FALSE(panel.cmdReinsert.enabled());
    panel.cmdRemove.click();
    ASSERT_TRUE(panel.cmdReinsert.enabled());
    panel.cmdReinsert.click();
    ASSERT_TRUE(reader->present());
    EXPECT_EQ(reader->dosimeter()->family, sim::Family::Kel2030);
    EXPECT_EQ(reader->dosimeter()->dose, 0U);
    EXPECT_FALSE(panel.cmdReinsert.enabled());
}

// Alt+key presses the button or moves to the box at once: no two controls of the panel share a
// key ("&&" is a plain "&").
TEST_F(SimPanelTest, EveryAccessKeyOfThePanelIsItsOwn) {
    // Starts from the layout's own access keys, so a control that takes one of them is reported as
    // a clash too.
    std::map<char, std::string> owner;
    const ui::Layout* layout = ui::findLayout(panel.name());
    ASSERT_NE(layout, nullptr);
    for (const ui::AccessKey& k : layout->keys)
        owner.emplace(k.key, std::string(k.label));
    for (const core::Control* c : panel.controls()) {
        std::string caption;
        if (const auto* b = dynamic_cast<const core::CommandButton*>(c))
            caption = b->caption();
        else if (const auto* k = dynamic_cast<const core::CheckBox*>(c))
            caption = k->caption();
        // Stops one short of the end, so a trailing "&" marks no key; for "A&&B &Cd" the first
        // "&&" is skipped by the ++i below and only C is taken.
        for (size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != '&')
                continue;
            if (caption[i + 1] != '&') {
                // Upper-cased, so "&a" and "&A" count as the same key.
                const auto key =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
                // On a duplicate emplace adds nothing and `at` points at the caption that owns the
                // key first.
                const auto [at, added] = owner.emplace(key, caption);
                EXPECT_TRUE(added) << key << ": " << at->second << " and " << caption;
            }
            ++i;
        }
    }
}

TEST_F(SimPanelTest, FaultButtonsArmTheReaderForTheCountTyped) {
    panel.load();
    panel.txtCount.setText("");
    // The "x" is dropped by the box, leaving a count of 3.
    panel.txtCount.typeText("3x");  // the box takes digits only
    EXPECT_EQ(panel.txtCount.text(), "3");
    panel.cmdSilence.click();
    EXPECT_EQ(reader->faults().silence.count, 3);
    // With chkPolls clear a fault hits only the frames; once it is set the faults armed next hit
    // all lines.
    EXPECT_EQ(reader->faults().silence.lines, sim::Lines::Frames);

    panel.chkPolls.setValue(1);
    panel.cmdErrorReply.click();
    EXPECT_EQ(reader->faults().errorReply.count, 3);
    EXPECT_EQ(reader->faults().errorReply.lines, sim::Lines::All);
    panel.cmdBadChecksum.click();
    panel.cmdSplit.click();
    panel.cmdExtra.click();
    panel.cmdRemoveAfter.click();
    panel.cmdRemoveInReply.click();
    const sim::Faults f = reader->faults();
    EXPECT_EQ(f.badChecksum.count, 3);
    EXPECT_EQ(f.split.count, 3);
    EXPECT_EQ(f.extra.count, 3);
    EXPECT_EQ(f.removeAfter.count, 3);
    EXPECT_EQ(f.removeInReply.count, 3);
    // The caption lists every armed fault with its count, in the order of the fault buttons.
    EXPECT_EQ(panel.lblFaults.caption(),
              "Armed: silence 3, \"%\" reply 3, bad checksum 3, split 3, extra bytes 3, "
              "remove after 3, remove during reply 3");
    panel.cmdClearFaults.click();
    EXPECT_EQ(panel.lblFaults.caption(), "Armed: none");
}

TEST_F(SimPanelTest, AnEmptyOrZeroCountCountsOne) {
    panel.load();
    // An empty box, "0" and "000" all give a count of 1.
    for (const char* text : {"", "0", "000"}) {
        panel.txtCount.setText(text);
        EXPECT_EQ(panel.count(), 1) << text;
    }
    panel.txtCount.setText("999");
    EXPECT_EQ(panel.count(), 999);
}

TEST_F(SimPanelTest, TheReadOutsFollowTheReaderOnTheirOwn) {
    panel.load();
    // Inserting through the reader bypasses the panel, so its caption stays stale until one
    // refresh period of host time has passed.
    reader->insert(sim::Family::Kel2232);  // e.g. from the command line
    EXPECT_EQ(panel.lblSlot.caption(), "Reader slot: empty");
    host.advance(app::SimPanel::kRefreshMs / 1000.0);
    EXPECT_NE(panel.lblSlot.caption(), "Reader slot: empty");
    EXPECT_TRUE(panel.cmdRemove.enabled());
}

TEST_F(SimPanelTest, KeptAlarmsAreIgnoredByEachFamilysAlarmWrite) {
    panel.load();
    panel.cmdInsert2.click();
    // With chkKeepAlarms set, a KEL-22/32 ignores the "L" write and a KEL-20 the "P" write; the
    // setting carries over to a dosimeter inserted later, and clearing it empties the list.
    panel.chkKeepAlarms.userClick();
    EXPECT_EQ(reader->dosimeter()->ignoredWrites, "L");
    panel.cmdRemove.click();
    panel.cmdInsert0.click();  // a new dosimeter keeps them too
    EXPECT_EQ(reader->dosimeter()->ignoredWrites, "P");
    panel.chkKeepAlarms.userClick();
    EXPECT_EQ(reader->dosimeter()->ignoredWrites, "");
}

}  // namespace
