/*
 * Tests ui::WindowView, which builds Qt widgets for a core::Window and keeps model and widgets in
 * step both ways: widgets named after controls with their captions, user actions running the
 * model's handlers, model changes showing in the widgets, key preview and per-box key filters,
 * focus events, layout tables that put controls into frames and panels, modal show, tab order,
 * access keys, notices and scrolling child windows. Most tests show the fixture's window through
 * its QtHost. Layout tests build a WindowView directly, with a table and an optional MDI area,
 * over a model on core::FakeHost.
 */
#include "ui/window_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/controls.h"
#include "core/fake_host.h"
#include "core/window.h"
#include "ui/qt_host.h"

namespace {

// One control of every kind, named and captioned as the windows of the program are.
struct Sample : core::Window {
    // The kind defaults to Dialog; the scrolling test builds it as a Child to put it in an MDI
    // area.
    explicit Sample(core::Host& h, core::WindowKind kind = core::WindowKind::Dialog)
        : core::Window(h, "frmSample", "Sample", kind) {}
    core::Label Label1{*this, "Label1", "Serial Number:"};
    core::Frame Frame2{*this, "Frame2", "Units"};
    // Both option buttons share this group, so selecting one clears the other in the model.
    core::OptionGroup units;
    core::OptionButton optSv{*this, "optSv", "Sv ", units};
    core::OptionButton optR{*this, "optR", "R ", units};
    core::CheckBox chkChirp_on{*this, "chkChirp_on", "Chirper Enabled"};
    // Two boxes share the name "txtAl" with indexes 0 and 1; their widgets are named "txtAl_0" and
    // "txtAl_1".
    core::TextBox txtAl0{*this, "txtAl", 0};
    core::TextBox txtAl1{*this, "txtAl", 1};
    core::StatusBox picStatus{*this, "picStatus"};
    core::ListBox lstErrors{*this, "lstErrors"};
    core::CommandButton Okei{*this, "Okei", "&Write"};
    core::CommandButton Cancel{*this, "Cancel", "&Close"};
    core::MenuItem QuickConf{*this, "QuickConf", "Quick"};
    core::MenuItem Conf1{*this, "Conf1", "Configuration 1", "QuickConf"};
    // A caption of "-" becomes a separator action in the menu.
    core::MenuItem lline1{*this, "lline1", "-", "QuickConf"};
    // The timer gets no widget, as the first test checks.
    core::Timer Timer2{*this, "Timer2", 1000};
};

// Check boxes and option buttons answer clicks on their box and caption.
const QPoint kOnBox(6, 8);

// Searches the window's top widget and all its descendants by object name, so it finds QActions as
// well as widgets; it gives null when the window has no view.
template <class W>
W* find(ui::QtHost& host, const core::Window& w, const char* name) {
    QWidget* top = host.widget(w);
    return top ? top->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}

// host is declared before w, so w is destroyed before the host it was built on. TearDown unloads w
// if a test left it loaded and then processes events, so its widgets are gone before the next
// test.
class WindowViewTest : public testing::Test {
  protected:
    void TearDown() override {
        if (w.loaded())
            w.unload();
        QApplication::processEvents();
    }
    ui::QtHost host;
    Sample w{host};
};

TEST_F(WindowViewTest, EveryControlHasAWidgetNamedAfterItWithItsCaption) {
    w.load();
    EXPECT_EQ(host.widget(w)->objectName(), "frmSample");
    EXPECT_EQ(find<QLabel>(host, w, "Label1")->text(), "Serial Number:");
    EXPECT_EQ(find<QGroupBox>(host, w, "Frame2")->title(), "Units");
    EXPECT_EQ(find<QRadioButton>(host, w, "optSv")->text(), "Sv ");
    EXPECT_EQ(find<QCheckBox>(host, w, "chkChirp_on")->text(), "Chirper Enabled");
    EXPECT_NE(find<QLineEdit>(host, w, "txtAl_0"), nullptr);
    EXPECT_NE(find<QLineEdit>(host, w, "txtAl_1"), nullptr);
    auto* status = find<QLabel>(host, w, "picStatus");
    ASSERT_NE(status, nullptr);
    // A status box is a QLabel with a sunken frame.
    EXPECT_EQ(status->frameShadow(), QFrame::Sunken);
    EXPECT_NE(find<QListWidget>(host, w, "lstErrors"), nullptr);
    EXPECT_EQ(find<QPushButton>(host, w, "Okei")->text(), "&Write");
    EXPECT_EQ(find<QMenu>(host, w, "QuickConf")->title(), "Quick");
    auto* conf1 = find<QAction>(host, w, "Conf1");
    ASSERT_NE(conf1, nullptr);
    EXPECT_EQ(conf1->text(), "Configuration 1");
    EXPECT_TRUE(find<QAction>(host, w, "lline1")->isSeparator());
    EXPECT_EQ(find<QWidget>(host, w, "Timer2"), nullptr);
}

TEST_F(WindowViewTest, UserActionsOnTheWidgetsRunTheWindowsHandlers) {
    int writes = 0, chirps = 0, confs = 0, svs = 0;
    w.Okei.onClick = [&] { ++writes; };
    w.chkChirp_on.onClick = [&] { ++chirps; };
    w.Conf1.onClick = [&] { ++confs; };
    w.optSv.onClick = [&] { ++svs; };
    // Set before show, so optR's widget starts out checked.
    w.optR.setValue(true);
    w.show();

    QTest::mouseClick(find<QPushButton>(host, w, "Okei"), Qt::LeftButton);
    EXPECT_EQ(writes, 1);

    // kOnBox puts the click on the indicator; the value then reads 1 for checked.
    QTest::mouseClick(find<QCheckBox>(host, w, "chkChirp_on"), Qt::LeftButton, {}, kOnBox);
    EXPECT_EQ(w.chkChirp_on.value(), 1);
    EXPECT_EQ(chirps, 1);

    // The model clears the other option of the group, and the widgets follow.
    QTest::mouseClick(find<QRadioButton>(host, w, "optSv"), Qt::LeftButton, {}, kOnBox);
    EXPECT_TRUE(w.optSv.value());
    EXPECT_FALSE(w.optR.value());
    EXPECT_FALSE(find<QRadioButton>(host, w, "optR")->isChecked());
    // A click on the selected option changes nothing and leaves it checked.
    QTest::mouseClick(find<QRadioButton>(host, w, "optSv"), Qt::LeftButton, {}, kOnBox);
    EXPECT_EQ(svs, 1);
    EXPECT_TRUE(find<QRadioButton>(host, w, "optSv")->isChecked());

    // Triggering the menu's action runs the menu item's onClick.
    find<QAction>(host, w, "Conf1")->trigger();
    EXPECT_EQ(confs, 1);

    w.lstErrors.addItem("P = 'Reset' - flag");
    w.lstErrors.addItem("N = NVRAM - error (DEF)");
    auto* list = find<QListWidget>(host, w, "lstErrors");
    // Selecting a row in the widget sets the model's list index.
    list->setCurrentRow(1);
    EXPECT_EQ(w.lstErrors.listIndex(), 1);
}

// A click on a label runs only the label's handler; a click on an empty spot of the "body" widget
// runs the window's onClick. The point two pixels in from body's bottom-right corner is asserted
// to hold no child widget.
TEST_F(WindowViewTest, LabelAndBackgroundClicksAreTheirOwn) {
    int labelClicks = 0, windowClicks = 0;
    w.Label1.onClick = [&] { ++labelClicks; };
    w.onClick = [&] { ++windowClicks; };
    w.show();
    QTest::mouseClick(find<QLabel>(host, w, "Label1"), Qt::LeftButton);
    EXPECT_EQ(labelClicks, 1);
    EXPECT_EQ(windowClicks, 0);
    QWidget* body = find<QWidget>(host, w, "body");
    ASSERT_NE(body, nullptr);
    const QPoint corner(body->width() - 2, body->height() - 2);
    ASSERT_EQ(body->childAt(corner), nullptr);
    QTest::mouseClick(body, Qt::LeftButton, {}, corner);
    EXPECT_EQ(windowClicks, 1);
    EXPECT_EQ(labelClicks, 1);
}

TEST_F(WindowViewTest, ListDoubleClickAndLostFocusReachTheModel) {
    int doubles = 0, lost = 0;
    w.lstErrors.addItem("P = 'Reset' - flag");
    w.lstErrors.onDblClick = [&] { ++doubles; };
    w.lstErrors.onLostFocus = [&] { ++lost; };
    w.show();
    // Waits until the window is active, since focus changes, and with them lost-focus events,
    // happen only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(w)));
    auto* list = find<QListWidget>(host, w, "lstErrors");
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(doubles, 1);
    // Focus moves from the list to the button, which must give one lost-focus event.
    list->setFocus(Qt::MouseFocusReason);
    find<QPushButton>(host, w, "Okei")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lost, 1);
}

// The window's preview sees each key before the box's filter and may change it or set it to 0 to
// drop it. For "jqv": 'j' gives "w", becomes 'J', the box adds "J"; 'q' gives "w" and is dropped;
// 'v' gives "w" then "v", so the order reads "wJwwv" and the text "Jv".
TEST_F(WindowViewTest, TheWindowPreviewsKeysBeforeTheFocusedBox) {
    std::string order;
    w.onKeyPreview = [&](int& key) {
        order += "w";
        if (key == 'j')
            key = 'J';
        if (key == 'q')
            key = 0;
    };
    w.txtAl0.onKeyPress = [&](int& key) { order += static_cast<char>(key); };
    int clicks = 0;
    w.Okei.onClick = [&] { ++clicks; };
    w.show();
    auto* edit = find<QLineEdit>(host, w, "txtAl_0");
    QTest::keyClicks(edit, "jqv");
    EXPECT_EQ(order, "wJwwv");  // "q" was discarded by the window
    EXPECT_EQ(w.txtAl0.text(), "Jv");
    // Keys typed on other controls pass the preview too.
    QTest::keyClick(find<QPushButton>(host, w, "Okei"), Qt::Key_Space);
    EXPECT_EQ(order, "wJwwvw");
    EXPECT_EQ(clicks, 1);
}

// The click handler puts the value back to 0; the check box must then show the model's value, not
// the click's.
TEST_F(WindowViewTest, AClickRuleThatUndoesTheClickShowsTheModelsValue) {
    w.chkChirp_on.onClick = [&] { w.chkChirp_on.setValue(0); };
    w.show();
    auto* box = find<QCheckBox>(host, w, "chkChirp_on");
    QTest::mouseClick(box, Qt::LeftButton, {}, kOnBox);
    EXPECT_EQ(w.chkChirp_on.value(), 0);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(WindowViewTest, ChangesInTheLogicShowInTheWidgets) {
    w.show();
    // A "\r" in a caption shows as "\n" in the label.
    w.Label1.setCaption("Line one\rLine two");
    EXPECT_EQ(find<QLabel>(host, w, "Label1")->text(), "Line one\nLine two");
    w.Okei.setEnabled(false);
    EXPECT_FALSE(find<QPushButton>(host, w, "Okei")->isEnabled());
    w.txtAl1.setVisible(false);
    EXPECT_TRUE(find<QLineEdit>(host, w, "txtAl_1")->isHidden());
    // Value 2 shows as the partly checked state.
    w.chkChirp_on.setValue(2);
    EXPECT_EQ(find<QCheckBox>(host, w, "chkChirp_on")->checkState(), Qt::PartiallyChecked);
    w.txtAl0.setText("12.5");
    EXPECT_EQ(find<QLineEdit>(host, w, "txtAl_0")->text(), "12.5");
    w.picStatus.print("#R_A");
    EXPECT_EQ(find<QLabel>(host, w, "picStatus")->text(), "#R_A");
    w.lstErrors.addItem("T = Timer alarm");
    w.lstErrors.setListIndex(0);
    EXPECT_EQ(find<QListWidget>(host, w, "lstErrors")->currentRow(), 0);
    w.Conf1.setEnabled(false);
    EXPECT_FALSE(find<QAction>(host, w, "Conf1")->isEnabled());
    w.setCaption("KEL-20/30 Configuration 12.12.2026");
    EXPECT_EQ(host.widget(w)->windowTitle(), "KEL-20/30 Configuration 12.12.2026");
}

// The filter sees each key as a character code, drops 'x' and Return (13) and upper-cases letters.
// "axb" leaves "AB"; Return changes nothing; of "cd" only 'C' fits within the limit of 3, though
// the filter still sees 'd'; Backspace arrives as 8 and deletes.
TEST_F(WindowViewTest, TypedKeysGoThroughTheBoxsKeyFilterFirst) {
    std::vector<int> seen;
    w.txtAl0.setMaxLength(3);
    w.txtAl0.onKeyPress = [&](int& key) {
        seen.push_back(key);
        if (key == 'x' || key == 13)
            key = 0;
        if (key >= 'a' && key <= 'z')
            key -= 32;
    };
    w.show();
    auto* edit = find<QLineEdit>(host, w, "txtAl_0");
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(edit->text(), "AB");
    EXPECT_EQ(w.txtAl0.text(), "AB");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "AB");
    QTest::keyClicks(edit, "cd");  // the fourth character is refused by the length limit
    EXPECT_EQ(edit->text(), "ABC");
    EXPECT_EQ(w.txtAl0.text(), "ABC");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(w.txtAl0.text(), "AB");
    EXPECT_EQ((std::vector<int>{'a', 'x', 'b', 13, 'c', 'd', 8}), seen);
}

// Of "1a-2", 'a' and '-' are dropped, and only two textEdited signals follow, so dropped keys
// never reach the QLineEdit at all.
TEST_F(WindowViewTest, ADiscardedKeyNeverReachesTheLineEdit) {
    w.txtAl0.onKeyPress = [](int& key) {
        if (key < '0' || key > '9')
            key = 0;
    };
    w.show();
    auto* edit = find<QLineEdit>(host, w, "txtAl_0");
    int edits = 0;
    QObject::connect(edit, &QLineEdit::textEdited, [&] { ++edits; });
    QTest::keyClicks(edit, "1a-2");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(edits, 2);
}

// A password character shows as password echo mode with a style sheet naming its code (42 for
// '*'); a locked box is read-only; setPasswordChar(0) restores normal echo.
TEST_F(WindowViewTest, PasswordCharacterLengthAndLockShowInTheLineEdit) {
    w.txtAl0.setPasswordChar('*');
    w.txtAl0.setMaxLength(10);
    w.txtAl1.setLocked(true);
    w.show();
    auto* edit = find<QLineEdit>(host, w, "txtAl_0");
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(edit->styleSheet().contains("lineedit-password-character: 42"));
    EXPECT_EQ(edit->maxLength(), 10);
    EXPECT_TRUE(find<QLineEdit>(host, w, "txtAl_1")->isReadOnly());
    w.txtAl0.setPasswordChar(0);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
}

// events records "+n" when box n gets the focus and "-n" when it loses it.
TEST_F(WindowViewTest, FocusMovesBothWays) {
    std::string events;
    w.txtAl0.onGotFocus = [&] { events += "+0"; };
    w.txtAl0.onLostFocus = [&] { events += "-0"; };
    w.txtAl1.onGotFocus = [&] { events += "+1"; };
    w.txtAl1.onLostFocus = [&] { events += "-1"; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(w)));
    // Shown: the first control that takes the focus is the first option button, not a box.
    EXPECT_EQ(events, "");

    // A focus move made by the model fires onGotFocus as a user's does.
    w.txtAl1.focus();  // the logic moves the focus
    EXPECT_TRUE(find<QLineEdit>(host, w, "txtAl_1")->hasFocus());
    EXPECT_EQ(events, "+1");

    // The user moves it to another box, then to a button.
    find<QLineEdit>(host, w, "txtAl_0")->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(events, "+1-1+0");
    find<QPushButton>(host, w, "Okei")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(events, "+1-1+0-0");
}

// The lost-focus handler takes the focus back, so after the model moves it to txtAl0, txtAl1 still
// has it.
TEST_F(WindowViewTest, ALostFocusRuleMayTakeTheFocusBack) {
    // The alarm order check: the second box refuses to lose the focus.
    w.txtAl1.onLostFocus = [&] { w.txtAl1.focus(); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(w)));
    w.txtAl1.focus();
    w.txtAl0.focus();
    EXPECT_TRUE(find<QLineEdit>(host, w, "txtAl_1")->hasFocus());
}

// When a dialog's first control that takes focus is a text box, showing it gives the box the focus
// and runs onGotFocus once; the activation delivered later does not run it again.
TEST_F(WindowViewTest, ADialogWhoseFirstControlIsABoxGivesTheModelItsFocus) {
    struct Check : core::Window {
        explicit Check(core::Host& h)
            : core::Window(h, "frmCheck", "Password Check", core::WindowKind::Dialog) {}
        core::Label lbl{*this, "lblCheckPassword", "Enter Password :"};
        core::TextBox txt{*this, "txtCheckPassword"};
        core::CommandButton cmdCancel{*this, "cmdCancel", "&CANCEL"};
    } d(host);
    int got = 0;
    d.txt.onGotFocus = [&] { ++got; };
    d.show();
    EXPECT_EQ(got, 1);
    QApplication::processEvents();  // the window's own activation does not count twice
    EXPECT_EQ(got, 1);
    d.unload();
}

// A table puts controls into frames and panels; what it leaves out is still shown.
constexpr ui::Place kSampleTable[] = {
    {"Frame2", "", 0, 0},  {"optSv", "Frame2", 0, 0}, {"optR", "Frame2", 1, 0},
    {"buttons", "", 1, 0}, {"Okei", "buttons", 0, 0}, {"Cancel", "buttons", 0, 1},
};

// Each Place gives a name, its container ("" for the window's body) and a row and column.
// "buttons" is no control: the table itself makes it a panel. Controls outside the table go into
// the same body below the table's rows, and a box goes beside a label whose caption ends in ":";
// being less than a box height apart vertically means they share a row.
TEST_F(WindowViewTest, ALayoutTablePlacesControlsInFramesAndPanels) {
    const ui::Layout layout{"frmSample", kSampleTable};
    core::FakeHost fake;
    Sample s(fake);
    // With no MDI area the view is built as a top-level widget.
    ui::WindowView view(s, &layout, nullptr);
    QWidget* frame = view.widget("Frame2");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(view.widget("optSv")->parentWidget(), frame);
    EXPECT_EQ(view.widget("optR")->parentWidget(), frame);
    QWidget* panel = view.widget("buttons");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(view.widget("Cancel")->parentWidget(), panel);
    // Not in the table: arranged below it, in the same body; the boxes beside the label
    // whose caption ends in ":".
    QWidget* body = frame->parentWidget();
    EXPECT_EQ(view.widget("Label1")->parentWidget(), body);
    EXPECT_TRUE(body->isAncestorOf(view.widget("txtAl_0")));
    EXPECT_FALSE(frame->isAncestorOf(view.widget("txtAl_0")));
    view.show();
    EXPECT_LT(view.widget("Frame2")->y(), view.widget("Label1")->y());
    const QPoint label = view.widget("Label1")->mapTo(body, QPoint(0, 0));
    const QPoint box = view.widget("txtAl_0")->mapTo(body, QPoint(0, 0));
    EXPECT_GT(box.x(), label.x());
    EXPECT_LT(std::abs(box.y() - label.y()), view.widget("txtAl_0")->height());
}

struct Tall : core::Window {
    explicit Tall(core::Host& h)
        : core::Window(h, "frmTall", "Settings", core::WindowKind::Dialog) {}
    core::Frame Frame1{*this, "Frame1", "Port"};
    core::TextBox txt1{*this, "txt1"};
    core::Frame Frame3{*this, "Frame3", "Printer"};
    core::TextBox txt3{*this, "txt3"};
    core::CommandButton cmdSave{*this, "cmdSave", "&Save"};
    core::Frame Frame2{*this, "Frame2", "Certificate"};
    core::TextBox txt2{*this, "txt2"};
};

constexpr ui::Place kTallTable[] = {
    {"Frame1", "", 0, 0},     {"txt1", "Frame1", 0, 0}, {"Frame3", "", 1, 0},
    {"txt3", "Frame3", 0, 0}, {"cmdSave", "", 2, 0},    {"Frame2", "", 3, 0},
    {"txt2", "Frame2", 0, 0},
};

// Builds the same window twice: once at its natural height, to measure the rows, and once at a
// height ending between the Save button and the last frame. For example, with the button's bottom
// at 100 and the frame's top at 110, heightPx = (100 + 110 + 1) / 2 = 105. setSize takes twips;
// the 450 added covers the window's frame.
TEST_F(WindowViewTest, AWindowHeightBelowItsContentCutsOffTheRowsBeneathIt) {
    core::FakeHost fake;
    Tall t(fake);
    const ui::Layout layout{"frmTall", kTallTable};
    ui::WindowView full(t, &layout, nullptr);
    full.show();
    const int bottomOfSave = full.widget("cmdSave")->geometry().bottom();
    const int topOfCertificate = full.widget("Frame2")->y();
    const int natural = full.widget("Frame2")->geometry().bottom();
    // A gap of more than one pixel keeps the halfway height strictly between the two rows.
    ASSERT_GT(topOfCertificate, bottomOfSave + 1);

    // A height that ends between the button and the last frame (twips, frame included).
    Tall cut(fake);
    const int heightPx = (bottomOfSave + topOfCertificate + 1) / 2;
    cut.setSize(0, ui::pixelsToTwips(heightPx, true) + 450);
    ui::WindowView view(cut, &layout, nullptr);
    view.show();
    // Frame1's grandparent is the widget the content is clipped to.
    QWidget* clip = view.widget("Frame1")->parentWidget()->parentWidget();
    EXPECT_GE(clip->height(), bottomOfSave);  // the button row is whole
    EXPECT_LT(clip->height(), natural);       // the certificate frame is cut off
    // A height that ends inside the button row still shows the whole row.
    Tall inRow(fake);
    // Three pixels above the button's bottom ends inside its row, yet the clip must still hold the
    // whole row.
    inRow.setSize(0, ui::pixelsToTwips(bottomOfSave - 3, true) + 450);
    ui::WindowView v2(inRow, &layout, nullptr);
    v2.show();
    EXPECT_GE(v2.widget("cmdSave")->parentWidget()->parentWidget()->height(), bottomOfSave);
}

// show(true) blocks until the window unloads; the single-shot clicks Cancel from inside that modal
// loop 20 ms later, and Cancel's handler unloads. The view is gone afterwards.
TEST_F(WindowViewTest, ModalShowReturnsWhenTheWindowUnloads) {
    w.Cancel.onClick = [&] { w.unload(); };
    bool clicked = false;
    QTimer::singleShot(20, [&] {
        clicked = true;
        QTest::mouseClick(find<QPushButton>(host, w, "Cancel"), Qt::LeftButton);
    });
    w.show(true);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(host.widget(w), nullptr);
}

// The box unloads the window while show(true) is giving it the focus; the modal show must still
// return, with the window unloaded.
TEST_F(WindowViewTest, ModalShowOfAWindowThatUnloadsAsItGetsTheFocusReturnsAtOnce) {
    // The password check with no password set closes itself when its box gets the focus.
    struct Check : core::Window {
        explicit Check(core::Host& h)
            : core::Window(h, "frmCheck", "Password Check", core::WindowKind::Dialog) {}
        core::TextBox txt{*this, "txtCheckPassword"};
    } d(host);
    d.txt.onGotFocus = [&] { d.unload(); };
    d.show(true);
    EXPECT_FALSE(d.loaded());
}

// Closing the widget, as the title bar's close button does, unloads the window and runs onUnload
// once; count is set before show, so it is in place by then.
TEST_F(WindowViewTest, ClosingTheWindowUnloadsIt) {
    int unloads = 0;
    struct Counted : Sample {
        using Sample::Sample;
        int* count = nullptr;
        void onUnload() override { ++*count; }
    } c(host);
    c.count = &unloads;
    c.show();
    host.widget(c)->close();
    EXPECT_FALSE(c.loaded());
    EXPECT_EQ(unloads, 1);
}

// The selected option takes tab focus and the others only click focus, so Tab from optR skips
// optSv and reaches the check box. An arrow key moves to the next option, selects it, runs its
// onClick and swaps the focus policies; a disabled option is skipped, so Down from optSv stays
// there.
TEST_F(WindowViewTest, AnOptionGroupIsOneTabStopWithArrowKeysInside) {
    int svClicks = 0;
    w.optSv.onClick = [&] { ++svClicks; };
    w.optR.setValue(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(w)));
    auto* sv = find<QRadioButton>(host, w, "optSv");
    auto* r = find<QRadioButton>(host, w, "optR");
    // The group is entered at its selected option.
    EXPECT_EQ(r->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(sv->focusPolicy(), Qt::ClickFocus);
    r->setFocus(Qt::TabFocusReason);
    QTest::keyClick(r, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QCheckBox>(host, w, "chkChirp_on"));
    // An arrow key moves inside the group and selects, as a click does.
    r->setFocus(Qt::TabFocusReason);
    QTest::keyClick(r, Qt::Key_Up);
    EXPECT_TRUE(sv->hasFocus());
    EXPECT_TRUE(w.optSv.value());
    EXPECT_FALSE(w.optR.value());
    EXPECT_EQ(svClicks, 1);
    EXPECT_EQ(sv->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(r->focusPolicy(), Qt::ClickFocus);
    // An option that cannot be used is passed over.
    w.optR.setEnabled(false);
    QTest::keyClick(sv, Qt::Key_Down);
    EXPECT_TRUE(sv->hasFocus());
    EXPECT_FALSE(w.optR.value());
}

// Return clicks the focused button; once the button is disabled it clicks nothing.
TEST_F(WindowViewTest, EnterPressesTheFocusedButton) {
    int writes = 0;
    w.Okei.onClick = [&] { ++writes; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(w)));
    auto* write = find<QPushButton>(host, w, "Okei");
    write->setFocus(Qt::TabFocusReason);
    QTest::keyClick(write, Qt::Key_Return);
    EXPECT_EQ(writes, 1);
    w.Okei.setEnabled(false);
    QTest::keyClick(write, Qt::Key_Return);
    EXPECT_EQ(writes, 1);
}

// Escape, from a button or from a box, clicks the cancel button once setCancelButton names one,
// and does nothing without one. A key filter that sets 27 to 0 keeps Escape from the cancel
// button, and a hidden cancel button takes no Escape.
TEST_F(WindowViewTest, EscapePressesTheCancelButtonIfTheWindowHasOne) {
    int cancels = 0;
    w.Cancel.onClick = [&] { ++cancels; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(w)));
    auto* edit = find<QLineEdit>(host, w, "txtAl_0");
    auto* write = find<QPushButton>(host, w, "Okei");
    // Without one, Escape does nothing: the dialog stays.
    QTest::keyClick(write, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(w.loaded());
    EXPECT_TRUE(host.widget(w)->isVisible());
    EXPECT_EQ(cancels, 0);
    w.setCancelButton(&w.Cancel);
    QTest::keyClick(write, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    // A key filter that takes Escape keeps it.
    w.txtAl0.onKeyPress = [](int& key) {
        if (key == 27)
            key = 0;
    };
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
    w.Cancel.setVisible(false);
    QTest::keyClick(write, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);
}

// The buttons in the other order than they were made in, and an access key for the second box.
constexpr ui::Place kReorderedTable[] = {
    {"buttons", "", 1, 0},
    {"Cancel", "buttons", 0, 0},
    {"Okei", "buttons", 0, 1},
};
// Alt plus the key moves the focus from the label to the box named.
constexpr ui::AccessKey kSampleKeys[] = {{"Label1", "txtAl_1", 'N'}};

// Tab goes from Cancel to Okei because the table lists them in that order, though Okei is declared
// first.
TEST_F(WindowViewTest, TabFollowsTheTableAndAccessKeysFocusTheirBoxes) {
    const ui::Layout layout{"frmSample", kReorderedTable, kSampleKeys};
    core::FakeHost fake;
    Sample s(fake);
    ui::WindowView view(s, &layout, nullptr);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.topLevel()));
    view.widget("Cancel")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view.widget("Cancel"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view.widget("Okei"));

    // The caption stays as the window says; Alt+N moves to the box the label names.
    auto* label = qobject_cast<QLabel*>(view.widget("Label1"));
    EXPECT_EQ(label->text(), "Serial Number:");
    QTest::keyClick(view.widget("Okei"), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), view.widget("txtAl_1"));
    // A hidden label, or a box that cannot take the focus, takes no key.
    view.widget("Okei")->setFocus(Qt::TabFocusReason);
    // A disabled target takes no access key, so the focus stays on Okei.
    s.txtAl1.setEnabled(false);
    QTest::keyClick(view.widget("Okei"), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), view.widget("Okei"));
    s.txtAl1.setEnabled(true);
    s.Label1.setVisible(false);
    QTest::keyClick(view.widget("Okei"), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), view.widget("Okei"));
}

// A configuration window's foot: the buttons, then, under the scrolling content, the line about
// the values shown, which takes no room while it says nothing, and the progress line, which keeps
// the room of one line.
struct Footed : core::Window {
    explicit Footed(core::Host& h)
        : core::Window(h, "frmFooted", "Footed", core::WindowKind::Child) {
        // A notice that keeps room holds one line even while empty.
        lblProgress.setKeepsRoom(true);
    }
    core::TextBox txt1{*this, "txt1"};
    core::CommandButton cmdRead{*this, "cmdRead", "&Read"};
    core::Notice lblValues{*this, "lblValues"};
    core::Notice lblProgress{*this, "lblProgress"};
};

constexpr ui::Place kFootedTable[] = {
    {"txt1", "", 0, 0},
    {"cmdRead", "", 1, 0},
    {"lblValues", "", 2, 0},
    {"lblProgress", "", 3, 0},
};

// The window's view sits in a real MDI area so that it sizes itself. Each refit changes the
// caption, which makes the window refit, then processes events before anything is measured. The
// empty values line takes no room, so the progress line sits at its parent's top margin; showing
// the progress line changes neither the window's height nor the button's place; showing the values
// line makes the window taller without moving the button, and hiding it gives the height back.
TEST_F(WindowViewTest, AnEmptyNoticeTakesNoRoomButTheProgressLineKeepsOne) {
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(900, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const ui::Layout layout{"frmFooted", kFootedTable};
    core::FakeHost fake;
    Footed f(fake);
    ui::WindowView view(f, &layout, area);
    view.show();
    QWidget* sub = view.topLevel();
    // the window refits when its caption changes (the configuration windows' clock)
    int tick = 0;
    auto refit = [&] {
        f.setCaption("Footed " + std::to_string(++tick));
        QApplication::processEvents();
    };
    refit();
    const int empty = sub->height();
    const int readTop = view.widget("cmdRead")->y();

    // The notices sit under the scrolling content, in view however it is scrolled; no gap for
    // the values line: the progress line comes first.
    QWidget* progress = view.widget("lblProgress");
    // The notices lie outside the scroll area named "scroll", so scrolling never moves them out of
    // view.
    EXPECT_FALSE(sub->findChild<QScrollArea*>("scroll")->isAncestorOf(progress));
    EXPECT_EQ(progress->y(), progress->parentWidget()->layout()->contentsMargins().top());

    // The progress line speaks in the room it kept: nothing moves, the window keeps its size.
    f.lblProgress.show("Reading 2 of 4", core::Notice::Tone::Busy);
    refit();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_GE(progress->height(), progress->minimumSizeHint().height());
    EXPECT_EQ(sub->height(), empty);
    EXPECT_EQ(view.widget("cmdRead")->y(), readTop);
    f.lblProgress.hide();
    refit();
    EXPECT_EQ(sub->height(), empty);

    // The values line takes a line while it speaks, and gives it back.
    f.lblValues.show("Reader empty — showing the last values read from serial 12345 at 14:02",
                     core::Notice::Tone::Warning);
    refit();
    EXPECT_GT(sub->height(), empty);
    EXPECT_EQ(view.widget("cmdRead")->y(), readTop);
    f.lblValues.hide();
    refit();
    EXPECT_EQ(sub->height(), empty);
}

// A 220 by 160 frame leaves an area smaller than the window, so the sub-window is shrunk to the
// area's viewport and its content scrolls vertically. Giving the last button the focus scrolls it
// whole into the scroll area's viewport.
TEST_F(WindowViewTest, AChildWindowLargerThanTheAreaFitsItAndScrolls) {
    QMainWindow frame;
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.resize(220, 160);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    core::FakeHost fake;
    Sample s(fake, core::WindowKind::Child);
    ui::WindowView view(s, nullptr, area);
    view.show();
    QWidget* sub = view.topLevel();
    EXPECT_LE(sub->width(), area->viewport()->width());
    EXPECT_LE(sub->height(), area->viewport()->height());
    auto* scroll = sub->findChild<QScrollArea*>("scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // A control that gets the focus is scrolled into view.
    QWidget* last = view.widget("Cancel");
    last->setFocus(Qt::TabFocusReason);
    const QRect seen(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(seen));
}

}  // namespace
