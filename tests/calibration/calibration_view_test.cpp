// frmCalibrate on the real window system: where the keyboard focus is when it opens and after a
// rejected entry.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "calibration/calibrate_window.h"
#include "core/shared_state.h"
#include "ui/qt_host.h"

namespace {

// Runs `step` once the event loop of the modal dialog (or message box) runs.
void later(std::function<void()> step) {
    QTimer::singleShot(0, std::move(step));
}

class CalibrationViewTest : public testing::Test {
  protected:
    QLineEdit* box() const {
        QWidget* top = host.widget(window);
        return top ? top->findChild<QLineEdit*>("txtFieldValue") : nullptr;
    }
    void press(const char* name) const {
        QTest::mouseClick(host.widget(window)->findChild<QPushButton*>(name), Qt::LeftButton);
    }

    ui::QtHost host;
    core::SharedState state;
    calibration::CalibrateWindow window{host, state};
};

TEST_F(CalibrationViewTest, TheFieldValueBoxHasTheFocusWhenTheDialogOpensAndAfterARejection) {
    bool checked = false;
    later([&] {
        ASSERT_NE(box(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.widget(window)));
        EXPECT_TRUE(box()->hasFocus());
        QTest::keyClicks(box(), "150");
        // the message box comes up in the click; its own loop answers it
        later([&] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->text().toStdString(), "Calibration field value out of range");
            m->button(QMessageBox::Ok)->click();
        });
        press("cmdCalibrate");
        EXPECT_TRUE(window.loaded());
        EXPECT_EQ(box()->text().toStdString(), "");
        // the box has the focus as soon as the dialog is the active window again
        EXPECT_EQ(host.widget(window)->focusWidget(), box());
        QTest::keyClicks(box(), "2500");
        checked = true;
        press("cmdCalibrate");
    });
    EXPECT_TRUE(window.ask({10, 10}));
    EXPECT_TRUE(checked);
    EXPECT_EQ(state.CalibrationCode, "S0061A8");
}

}  // namespace
