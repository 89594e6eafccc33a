/*
 * Drives the change-password dialog through its entry steps: step 0 checks the current password,
 * step 1 takes the new one and step 2 asks for it again. Each test writes the settings and a
 * password file, starts the shell, and opens the dialog from the main window's menu. The dialog
 * runs modal, so the checks and key presses happen inside the handler the fixture registers for
 * "frmpassword". After the dialog closes, the test checks state.Password and the bytes of
 * TKV3_80P.INI.
 */
#include "shell/password_window.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "tests/shell/shell_fixture.h"

namespace {

using shell::testing::ShellFixture;

// The change-password dialog opened from the menu with a given current password.
class ChangePassword : public ShellFixture {
  protected:
    // The start must load the file's first line unchanged as the current password. A failed ASSERT
    // here returns only from this helper, not from the test.
    void start(const std::string& current) {
        writeSettings();
        writePassword(current + "\r\n");
        ASSERT_EQ(shell.start({}), shell::StartResult::Running);
        ASSERT_EQ(state.Password, current);
    }
    void openWith(std::function<void(shell::PasswordWindow&)> user) {
        // The lambda holds its own copy of user, so the handler stays valid while onModal keeps
        // it. Clicking the menu opens the dialog, which runs the handler.
        host.onModal["frmpassword"] = [user](core::Window& w) {
            user(static_cast<shell::PasswordWindow&>(w));
        };
        shell.mainWindow().mnuPassword.click();
    }
};

TEST_F(ChangePassword, WithoutPasswordGoesStraightToTheNewOne) {
    // With "NONE" there is nothing to check, so the dialog opens at step 1 and shows the current
    // text in clear.
    start("NONE");
    openWith([](shell::PasswordWindow& d) {
        EXPECT_EQ(d.caption(), "Change Password");
        EXPECT_EQ(d.txtPassword.text(), "NONE");
        EXPECT_EQ(d.txtPassword.passwordChar(), 0);  // shown in clear
        EXPECT_TRUE(d.txtNew.visible());
        EXPECT_TRUE(d.lblNew.visible());
        EXPECT_TRUE(d.txtNew.focusRequested());
        EXPECT_EQ(d.entryStep(), 1);
        d.txtNew.typeText("secret\r");
        EXPECT_EQ(d.entryStep(), 2);
        EXPECT_EQ(d.lblNew.caption(), "Verify Password:");
        EXPECT_EQ(d.txtNew.text(), "");
        d.txtNew.typeText("secret\r");
    });
    EXPECT_EQ(state.Password, "SECRET");  // typed in lower case, stored in upper case
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "SECRET\r\n");
    EXPECT_FALSE(shell.passwordWindow().loaded());
}

TEST_F(ChangePassword, EmptyNewPasswordTwiceRemovesThePassword) {
    start("OLD");
    openWith([](shell::PasswordWindow& d) {
        EXPECT_FALSE(d.txtNew.visible());
        EXPECT_EQ(d.entryStep(), 0);
        d.txtPassword.typeText("old\r");
        EXPECT_EQ(d.entryStep(), 1);
        // Enter on an empty box at steps 1 and 2 confirms an empty new password, which is stored
        // as "NONE".
        d.txtNew.typeKey('\r');
        d.txtNew.typeKey('\r');
    });
    EXPECT_EQ(state.Password, "NONE");
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "NONE\r\n");
}

TEST_F(ChangePassword, WrongCurrentPasswordIsRefused) {
    start("OLD");
    openWith([this](shell::PasswordWindow& d) {
        // A wrong current password clears the box, keeps step 0, beeps once and shows a critical
        // message; cancelling then leaves the file alone.
        d.txtPassword.typeText("olx\r");
        EXPECT_EQ(d.txtPassword.text(), "");
        EXPECT_FALSE(d.txtNew.visible());
        EXPECT_EQ(d.entryStep(), 0);
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->text, "Illegal Password");
        EXPECT_EQ(lastMessage()->title, "** ERROR **");
        EXPECT_EQ(lastMessage()->icon, core::Icon::Critical);
        d.cmdCancel.click();
    });
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(state.Password, "OLD");
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "OLD\r\n");
}

TEST_F(ChangePassword, MismatchStartsTheNewEntryOver) {
    start("OLD");
    openWith([this](shell::PasswordWindow& d) {
        // A second entry that differs from the first sends the dialog back to step 1 with an empty
        // box and OK disabled.
        d.txtPassword.typeText("OLD\r");
        d.txtNew.typeText("ONE\r");
        d.txtNew.typeText("TWO\r");
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->text, "Password error, enter new password again");
        EXPECT_EQ(lastMessage()->title, "** ERROR **");
        EXPECT_EQ(d.entryStep(), 1);
        EXPECT_EQ(d.lblNew.caption(), "New Password:");
        EXPECT_EQ(d.txtNew.text(), "");
        EXPECT_FALSE(d.cmdOK.enabled());
        // the earlier first entry is forgotten
        d.txtNew.typeText("TWO\r");
        d.txtNew.typeText("TWO\r");
    });
    EXPECT_EQ(state.Password, "TWO");
}

TEST_F(ChangePassword, EleventhCharacterIsRefusedInBothBoxes) {
    // Both boxes stop at ten characters and drop the eleventh key. Letters are upper-cased as they
    // are typed, so "abcdefghijk" shows "ABCDEFGHIJ".
    start("ABCDEFGHIJ");
    openWith([](shell::PasswordWindow& d) {
        d.txtPassword.typeText("abcdefghijk");
        EXPECT_EQ(d.txtPassword.text(), "ABCDEFGHIJ");
        d.txtPassword.typeKey('\r');
        d.txtNew.typeText("0123456789X");
        EXPECT_EQ(d.txtNew.text(), "0123456789");
        d.txtNew.typeKey('\r');
        d.txtNew.typeText("0123456789\r");
    });
    EXPECT_EQ(state.Password, "0123456789");
}

TEST_F(ChangePassword, NewPasswordNoneAlsoMeansNoPassword) {
    start("OLD");
    openWith([](shell::PasswordWindow& d) {
        d.txtPassword.typeText("OLD\r");
        d.txtNew.typeText("none\r");
        d.txtNew.typeText("none\r");
    });
    EXPECT_EQ(state.Password, "NONE");
    // After PasswordOK is reset, the check passes without asking, because "NONE" means no
    // password.
    state.PasswordOK = false;
    EXPECT_TRUE(shell.checkPassword());
}

TEST_F(ChangePassword, FailedWriteIsReportedAndKeepsTheOldPassword) {
    start("OLD");
    std::filesystem::remove(dir.file("TKV3_80P.INI"));
    // A folder with an entry inside, standing in the file's place, makes the write fail.
    std::filesystem::create_directories(dir.file("TKV3_80P.INI") + "/x");
    bool stillOpen = false;
    openWith([&](shell::PasswordWindow& d) {
        d.txtPassword.typeText("OLD\r");
        d.txtNew.typeText("NEW\r");
        d.txtNew.typeText("NEW\r");
        // The dialog stays open after the failed save, so the user can try again or cancel.
        stillOpen = d.loaded();
        d.cmdCancel.click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(state.Password, "OLD");
    ASSERT_NE(lastMessage(), nullptr);
    // rfind with position 0 equals 0 only when the message starts with this text; the reason
    // follows the \r.
    EXPECT_EQ(lastMessage()->text.rfind("Password File TKV3_80P.INI could not be saved.\r", 0), 0u);
}

TEST_F(ChangePassword, ReopenedDialogStartsAfresh) {
    // Cancelling at step 2 and reopening must reset the step, the box, the new box's visibility
    // and the label.
    start("OLD");
    openWith([](shell::PasswordWindow& d) {
        d.txtPassword.typeText("OLD\r");
        d.txtNew.typeText("X\r");
        d.cmdCancel.click();
    });
    openWith([](shell::PasswordWindow& d) {
        EXPECT_EQ(d.entryStep(), 0);
        EXPECT_EQ(d.txtPassword.text(), "");
        EXPECT_FALSE(d.txtNew.visible());
        EXPECT_EQ(d.lblNew.caption(), "New Password :");
        d.cmdCancel.click();
    });
    EXPECT_EQ(state.Password, "OLD");
}

TEST_F(ChangePassword, TheVisibleOkDoesWhatEnterDoesAtEachStep) {
    start("OLD");
    // cmdEnter is the visible button. Each click acts as Enter at the current step, including the
    // refusal and the return of focus to the password box.
    openWith([this](shell::PasswordWindow& d) {
        EXPECT_TRUE(d.cmdEnter.visible());
        EXPECT_FALSE(d.cmdOK.visible());  // the program's own OK stays hidden
        d.txtPassword.typeText("olx");
        d.cmdEnter.click();
        ASSERT_NE(lastMessage(), nullptr);
        EXPECT_EQ(lastMessage()->text, "Illegal Password");
        EXPECT_EQ(d.txtPassword.text(), "");
        EXPECT_TRUE(d.txtPassword.focusRequested());  // back to the box for another try
        d.txtPassword.typeText("old");
        d.cmdEnter.click();
        EXPECT_EQ(d.entryStep(), 1);
        EXPECT_TRUE(d.txtNew.focusRequested());
        d.txtNew.typeText("new");
        d.cmdEnter.click();
        EXPECT_EQ(d.entryStep(), 2);
        EXPECT_EQ(d.lblNew.caption(), "Verify Password:");
        d.txtNew.typeText("new");
        d.cmdEnter.click();
    });
    EXPECT_EQ(state.Password, "NEW");
    EXPECT_EQ(dir.read("TKV3_80P.INI"), "NEW\r\n");
    EXPECT_FALSE(shell.passwordWindow().loaded());
}

TEST_F(ChangePassword, EscapeIsCancelAtEveryStep) {
    start("OLD");
    // Passes 0, 1 and 2 reach each entry step before pressing Escape; each time the dialog unloads
    // and nothing is saved.
    for (int steps = 0; steps < 3; ++steps) {
        openWith([steps](shell::PasswordWindow& d) {
            if (steps >= 1)
                d.txtPassword.typeText("OLD\r");
            if (steps >= 2)
                d.txtNew.typeText("NEW\r");
            EXPECT_EQ(d.entryStep(), steps);
            d.escape();
            EXPECT_FALSE(d.loaded());
        });
        EXPECT_EQ(state.Password, "OLD");
        EXPECT_EQ(dir.read("TKV3_80P.INI"), "OLD\r\n");
    }
}

}  // namespace
