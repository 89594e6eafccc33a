/*
 * Builds and connects the program's windows and drives its start-up. The constructor creates every
 * window, wires the main menu, gives the device registry a fallback window, and makes closing the
 * main window unload the non-modal windows and call endProgram. start() reads the factory key, the
 * command line, the settings file and the password file before showing the main window. Modal
 * dialogs are shown with show(true) and unloaded right after. The password file's state lives in
 * the shared state, and a trace failure is reported later through a one-shot timer.
 */
#include "shell/shell.h"

#include <algorithm>

#include "shell/about_window.h"
#include "shell/check_password_window.h"
#include "shell/command_line.h"
#include "shell/confirm_window.h"
#include "shell/factory_key.h"
#include "shell/found_window.h"
#include "shell/insert_window.h"
#include "shell/main_window.h"
#include "shell/password_file.h"
#include "shell/password_window.h"
#include "shell/settings_window.h"

namespace shell {

// Members are built in declaration order, so dir_ already holds the moved path when the settings
// and password windows get it; passing `dir` there would give them the moved-from string. The
// trace clock captures the host's time at construction and returns the time elapsed since then.
Shell::Shell(core::Host& host, device::Session& session, device::Registry& registry,
             std::string dir)
    : host_(host),
      state_(session.state()),
      link_(session.link()),
      registry_(registry),
      dir_(std::move(dir)),
      main_(std::make_unique<MainWindow>(host, link_, session.eventLog())),
      about_(std::make_unique<AboutWindow>(host)),
      confirm_(std::make_unique<ConfirmWindow>(host, state_)),
      settings_(std::make_unique<SettingsWindow>(host, state_, dir_)),
      checkPassword_(std::make_unique<CheckPasswordWindow>(host, state_)),
      password_(std::make_unique<PasswordWindow>(host, state_, dir_)),
      insert_(std::make_unique<InsertWindow>(host, session, registry)),
      found_(std::make_unique<FoundWindow>(host, link_)),
      tracing_(
          link_, [&host, t0 = host.now()] { return host.now() - t0; },
          [this](const std::string& error) { traceFailed(error); }) {
    wireMenus();
    // The callback points into this Shell, so the destructor clears it.
    registry_.setFallback([this](device::Family family) {
        found_->setFamily(family);
        found_->show(false);
    });
    main_->onClosed = [this] {
        // The non-modal windows go with the main window before the program is told to end.
        insert_->unload();
        found_->unload();
        if (endProgram)
            endProgram();
    };
}

Shell::~Shell() {
    // A pending report's callback captures this, so its timer must not outlive the Shell.
    if (traceReport_ != 0)
        host_.stopTimer(traceReport_);
    registry_.setFallback(nullptr);
}

void Shell::wireMenus() {
    main_->mnuExit.onClick = [this] { exit(); };
    main_->mnuConfig.onClick = [this] { openInsert(); };
    main_->mnuSettings.onClick = [this] { openSettings(); };
    main_->mnuPassword.onClick = [this] { openChangePassword(); };
    main_->mnuAbout.onClick = [this] { openAbout(); };
    main_->mnuTrace.onClick = [this] { toggleTrace(); };
}

bool Shell::startTrace(const std::string& path) {
    std::string error;
    const bool ok = tracing_.start(path, error);
    // The check mark follows the outcome, so a failed start also clears it.
    main_->mnuTrace.setChecked(ok);
    if (!ok) {
        host_.beep();
        host_.message({error, "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
    }
    return ok;
}

// Can be called in the middle of an exchange, so the message waits for a zero-delay timer; while
// one report is pending, further failures add none.
void Shell::traceFailed(const std::string& error) {
    main_->mnuTrace.setChecked(false);
    if (traceReport_ != 0)
        return;
    traceReport_ = host_.startTimer(0, [this, error] {
        // The timer stops itself so it fires once, and traceReport_ is cleared before the modal
        // message so that a failure during it can schedule a new report.
        host_.stopTimer(traceReport_);
        traceReport_ = 0;
        host_.beep();
        host_.message({error, "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
    });
}

void Shell::stopTrace() {
    tracing_.stop();
    main_->mnuTrace.setChecked(false);
}

void Shell::toggleTrace() {
    if (tracing_.active()) {
        stopTrace();
        return;
    }
    const std::string path = host_.chooseFileToWrite("Protocol Trace", "tkv3_80_trace.txt");
    // An empty path starts nothing and leaves the check mark as it was.
    if (!path.empty())
        startTrace(path);
}

StartResult Shell::start(const std::vector<std::string>& args) {
    // The key is read first because its length sets how many leading characters form the factory
    // code: a key of 3 characters still takes 5, one of 8 takes 8.
    readFactoryKey();
    // the code is the command line's head, as long as the key (five characters at least)
    const CommandLine cl =
        ParseCommandLine(args, std::max<size_t>(5, CharacterCount(state_.FactoryKey)));
    state_.FactoryCode = cl.factoryCode;
    state_.CmdLineTail = cl.tail;

    settings_->load();
    if (settings_->fileMissing()) {
        // first run: the settings are entered and saved, then the program ends
        settings_->show(true);
        // Ended whether or not the settings were saved.
        settings_->unload();
        return StartResult::Ended;
    }
    settings_->unload();

    readPassword(true);

    main_->show(false);
    openInsert();
    return StartResult::Running;
}

void Shell::readFactoryKey() {
    const FactoryKeyRead file = ReadFactoryKey(dir_);
    switch (file.status) {
        case core::ReadStatus::Missing:
            return;  // the built-in code stays
        case core::ReadStatus::Read:
            state_.FactoryKey = file.key;  // an empty first line switches factory mode off
            return;
        case core::ReadStatus::Unreadable:
            // the file was meant to say something: never fall back to the built-in code
            state_.FactoryKey.clear();
            host_.beep();
            host_.message({std::string("Factory Code File ") + kFactoryKeyFileName +
                               " cannot be read: " + file.error + ".\rFactory mode stays off.",
                           "** ERROR **", core::Icon::Critical, core::Buttons::Ok});
            return;
    }
}

void Shell::readPassword(bool report) {
    RestrictPasswordFile(dir_);
    const PasswordRead file = ReadPasswordFile(dir_);
    switch (file.status) {
        case PasswordFileStatus::Found:
            state_.Password = file.password;
            state_.PasswordFileProblem.clear();
            return;
        case PasswordFileStatus::Unusable:
            // Never replaced: the file may hold a password that only cannot be read just now.
            state_.PasswordFileProblem = file.problem;
            state_.PasswordOK = false;
            if (report)
                refusePassword();
            return;
        case PasswordFileStatus::Missing:
            break;
    }
    // no file yet: no password is set
    state_.PasswordFileProblem.clear();
    // A missing file is the one case that writes: it is created holding kNoPassword, and a failed
    // write still leaves no password set for this run.
    state_.Password = kNoPassword;
    state_.PasswordOK = true;
    const std::string error = WritePasswordFile(kNoPassword, dir_);
    if (!error.empty()) {
        host_.beep();
        host_.message({"Password File TKV3_80P.INI could not be created.\r" + error, "** ERROR **",
                       core::Icon::Critical, core::Buttons::Ok});
    }
}

void Shell::refusePassword() {
    host_.beep();
    host_.message({UnusablePasswordMessage(state_.PasswordFileProblem), "** ERROR **",
                   core::Icon::Critical, core::Buttons::Ok});
}

bool Shell::passwordUsable() {
    if (state_.PasswordFileProblem.empty())
        return true;
    // a file mended or removed since counts at once
    readPassword(false);
    if (state_.PasswordFileProblem.empty())
        return true;
    refusePassword();
    return false;
}

MainWindow& Shell::mainWindow() {
    return *main_;
}
AboutWindow& Shell::aboutWindow() {
    return *about_;
}
ConfirmWindow& Shell::confirmWindow() {
    return *confirm_;
}
SettingsWindow& Shell::settingsWindow() {
    return *settings_;
}
CheckPasswordWindow& Shell::checkPasswordWindow() {
    return *checkPassword_;
}
PasswordWindow& Shell::passwordWindow() {
    return *password_;
}
InsertWindow& Shell::insertWindow() {
    return *insert_;
}
FoundWindow& Shell::foundWindow() {
    return *found_;
}

std::vector<core::Window*> Shell::windows() {
    return {main_.get(),          about_.get(),    confirm_.get(), settings_.get(),
            checkPassword_.get(), password_.get(), insert_.get(),  found_.get()};
}

void Shell::openInsert() {
    insert_->show(false);  // the host activates it, which starts its timer
}

void Shell::openSettings() {
    settings_->show(true);
    // Read before unload, and the program ends only after the dialog is gone.
    const bool missing = settings_->fileMissing();
    settings_->unload();
    if (missing)
        exit();  // the settings file was gone: as at the first run, the program ends
}

void Shell::openChangePassword() {
    if (!passwordUsable())
        return;
    password_->show(true);
    password_->unload();
}

void Shell::openAbout() {
    about_->show(true);
    about_->unload();
}

bool Shell::confirm(const std::string& question) {
    return confirm_->ask(question);
}

bool Shell::checkPassword() {
    if (!passwordUsable()) {
        state_.PasswordOK = false;
        return false;
    }
    // With no password set, the dialog is skipped and the check passes.
    if (state_.Password == kNoPassword) {
        state_.PasswordOK = true;
        return true;
    }
    return checkPassword_->ask();
}

void Shell::exit() {
    // Unloading a loaded main window closes the port and ends the program on its own, so only when
    // it is not loaded are both done here.
    if (main_->loaded()) {
        main_->unload();  // closes the port and ends the program
        return;
    }
    link_.closePort();
    if (endProgram)
        endProgram();
}

}  // namespace shell
