#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "device/registry.h"
#include "device/session.h"
#include "link/trace.h"

namespace shell {

class MainWindow;
class AboutWindow;
class ConfirmWindow;
class SettingsWindow;
class CheckPasswordWindow;
class PasswordWindow;
class InsertWindow;
class FoundWindow;

enum class StartResult {
    Running,  // the main window is shown and "INSERT DOSIMETER" waits
    Ended,    // first run: the settings dialog was shown, the program ends now
};

// The composition root of the program's logic: owns the shell's windows and runs the start-up.
// Files are opened by bare name in `dir` (the working directory unless a test says otherwise).
class Shell {
  public:
    // A family without a window of its own in `registry` gets the shell's plain window that
    // names it.
    Shell(core::Host& host, device::Session& session, device::Registry& registry,
          std::string dir = ".");
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Start-up in order: command line (the words left after the program's own options; the
    // command line is them joined by single blanks), factory key, settings file, password file,
    // main window, "INSERT DOSIMETER".
    StartResult start(const std::vector<std::string>& args);

    // Windows, for the view layer to host. All are owned here and live as long as the Shell.
    MainWindow& mainWindow();
    AboutWindow& aboutWindow();
    ConfirmWindow& confirmWindow();
    SettingsWindow& settingsWindow();
    CheckPasswordWindow& checkPasswordWindow();
    PasswordWindow& passwordWindow();
    InsertWindow& insertWindow();
    FoundWindow& foundWindow();
    std::vector<core::Window*> windows();

    // Menu Configure: shows "INSERT DOSIMETER" (not modal); loading it reopens the port.
    void openInsert();
    // Menu Settings / Change Password / About: modal dialogs.
    void openSettings();
    void openChangePassword();
    void openAbout();

    // The shared yes/cancel dialog: shows `question`, returns ConfirmResult (False unless "Yes").
    bool confirm(const std::string& question);
    // The password check before calibration: asks only when a password is set. Returns
    // PasswordOK afterwards. Refused (False, with the reason) while the password file cannot
    // be used.
    bool checkPassword();

    // The protocol trace of the link, counting seconds from the shell's creation. Starting
    // beeps and says why when the file cannot be opened; both keep the menu's check mark in step.
    // A trace whose file fails later stops, its check mark goes, and a message box says why
    // once, from the event loop (the failed line may be inside an exchange).
    bool startTrace(const std::string& path);
    void stopTrace();
    bool tracing() const { return tracing_.active(); }
    // Menu Options / Protocol Trace: stops a running trace, or asks for a file and starts one.
    void toggleTrace();

    // Exit: closes the port and ends the program (through endProgram).
    void exit();

    // Set by the program to leave its event loop; called when the main window closes (Exit or
    // closing it) and when a settings run that found no settings file ends from the menu. After
    // a start() that returns Ended the program simply ends.
    std::function<void()> endProgram;

    const std::string& dir() const { return dir_; }

  private:
    void wireMenus();
    // Reads TKV3_80K.INI into FactoryKey; an unreadable file leaves factory mode off, and says so.
    void readFactoryKey();
    // Reads the password file into Password; only a missing file is created (as "NONE"). An
    // unusable one is kept and noted in PasswordFileProblem, and reported when `report` is set.
    void readPassword(bool report);
    void refusePassword();
    // True unless the password file is still unusable (read again first); says why when not.
    bool passwordUsable();
    void traceFailed(const std::string& error);

    core::Host& host_;
    core::SharedState& state_;
    comm::Link& link_;
    device::Registry& registry_;
    std::string dir_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<ConfirmWindow> confirm_;
    std::unique_ptr<SettingsWindow> settings_;
    std::unique_ptr<CheckPasswordWindow> checkPassword_;
    std::unique_ptr<PasswordWindow> password_;
    std::unique_ptr<InsertWindow> insert_;
    std::unique_ptr<FoundWindow> found_;
    comm::Tracing tracing_;
    core::TimerId traceReport_ = 0;  // the pending report of a failed trace, when not 0
};

}  // namespace shell
