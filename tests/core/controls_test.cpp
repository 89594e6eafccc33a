/*
 * Tests the core controls on a TestWindow driven by a FakeHost. Controls are members constructed
 * with the window, which find can then return by name. The tests cover check box clicks only on
 * changes of value, option groups where one selection clears the rest, and text boxes with a key
 * filter, a length limit and indexed names. They also check timers that tick only while the window
 * is loaded.
 */
#include "core/controls.h"

#include <gtest/gtest.h>

#include "core/fake_host.h"
#include "core/window.h"

namespace {

struct TestWindow : core::Window {
    explicit TestWindow(core::Host& h)
        : core::Window(h, "frmTest", "Test", core::WindowKind::Dialog) {}
    core::CheckBox chkA{*this, "chkA", "A"};
    core::OptionGroup units;
    core::OptionButton optSv{*this, "optSv", "Sv ", units};
    core::OptionButton optR{*this, "optR", "R ", units};
    // Index 0 gives the name "txtAl_0" while baseName stays "txtAl".
    core::TextBox txtAl0{*this, "txtAl", 0};
    // A 500 ms interval: advancing 1.25 s after load gives ticks at 0.5 s and 1.0 s, which is two.
    core::Timer Timer1{*this, "Timer1", 500};
    int loads = 0, unloads = 0;
    void onLoad() override { ++loads; }
    void onUnload() override { ++unloads; }
};

TEST(CheckBox, CodeRunsTheClickRuleOnlyWhenTheValueChanges) {
    core::FakeHost host;
    TestWindow w(host);
    int clicks = 0;
    w.chkA.onClick = [&] { ++clicks; };
    // 0 to 1 clicks, 1 to 1 does not, and 1 to 0 clicks. userClick then toggles back to 1 and
    // clicks again, for three clicks in all.
    w.chkA.setValue(1);
    w.chkA.setValue(1);
    w.chkA.setValue(0);
    w.chkA.userClick();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(w.chkA.value(), 1);
}

TEST(OptionButton, SelectingOneClearsTheGroupAndClicksOnce) {
    core::FakeHost host;
    TestWindow w(host);
    std::string clicked;
    w.optSv.onClick = [&] { clicked += "Sv"; };
    w.optR.onClick = [&] { clicked += "R"; };
    // Selecting optR clears optSv without running optSv's click, so only the selections that
    // turned a button on appear in `clicked`.
    w.optSv.setValue(true);
    w.optR.setValue(true);
    EXPECT_FALSE(w.optSv.value());
    EXPECT_TRUE(w.optR.value());
    w.optR.setValue(true);   // no change, no click
    w.optR.setValue(false);  // clearing does not click
    EXPECT_EQ(clicked, "SvR");
}

TEST(TextBox, KeyFilterLengthLimitAndArrayNames) {
    core::FakeHost host;
    TestWindow w(host);
    EXPECT_EQ(w.txtAl0.name(), "txtAl_0");
    EXPECT_EQ(w.txtAl0.baseName(), "txtAl");
    EXPECT_EQ(w.find("txtAl_0"), &w.txtAl0);
    w.txtAl0.setMaxLength(3);
    // The filter edits the key in place. Setting it to 0 drops the key, and any other value is
    // inserted instead. "axbcd" loses the x, becomes upper case, and stops at three characters, so
    // "d" is refused and onChange runs three times.
    w.txtAl0.onKeyPress = [](int& key) {
        if (key == 'x')
            key = 0;
        if (key >= 'a' && key <= 'z')
            key -= 32;
    };
    int changes = 0;
    w.txtAl0.onChange = [&] { ++changes; };
    w.txtAl0.typeText("axbcd");
    EXPECT_EQ(w.txtAl0.text(), "ABC");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(w.txtAl0.typeKey(13), 13);  // Enter passes the filter but is not inserted
    EXPECT_EQ(w.txtAl0.text(), "ABC");
    // Key 8 (backspace) removes the last character.
    w.txtAl0.typeKey(8);
    EXPECT_EQ(w.txtAl0.text(), "AB");
    // setText obeys the same three-character limit as typing.
    w.txtAl0.setText("123456");
    EXPECT_EQ(w.txtAl0.text(), "123");
}

TEST(Window, TimersRunOnlyWhileLoadedAndEnabled) {
    core::FakeHost host;
    TestWindow w(host);
    int ticks = 0;
    w.Timer1.onTick = [&] { ++ticks; };
    // Enabling before load starts no host timer, so two seconds pass without a tick.
    w.Timer1.setEnabled(true);  // not loaded yet
    host.advance(2.0);
    EXPECT_EQ(ticks, 0);
    w.load();
    host.advance(1.25);
    EXPECT_EQ(ticks, 2);
    w.unload();
    host.advance(2.0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(host.runningTimers(), 0);
    // Unload turns the timer off as well as stopping it, so it does not restart on the next load.
    EXPECT_FALSE(w.Timer1.enabledFlag());  // a new load starts with the timer off
    EXPECT_EQ(w.loads, 1);
    EXPECT_EQ(w.unloads, 1);
}

TEST(Window, ATickMayUnloadItsOwnWindow) {
    core::FakeHost host;
    TestWindow w(host);
    w.load();
    // The tick unloads its own window. Later time must bring no further tick and no second unload.
    w.Timer1.onTick = [&] { w.unload(); };
    w.Timer1.setEnabled(true);
    host.advance(3.0);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(w.unloads, 1);
}

}  // namespace
