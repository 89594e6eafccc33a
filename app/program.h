#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "app/sim_panel.h"
#include "calibration/procedure.h"
#include "core/clock.h"
#include "core/shared_state.h"
#include "device/registry.h"
#include "device/session.h"
#include "kel20/config20_window.h"
#include "kel20/def_config_window.h"
#include "kel20/driver.h"
#include "kel2030/config22_window.h"
#include "kel2030/driver.h"
#include "kel2030/preset_window.h"
#include "link/link.h"
#include "reports/output.h"
#include "shell/shell.h"
#include "sim/reader.h"
#include "ui/qt_host.h"

namespace app {

// The whole program: the Qt host, the program-wide state, the reader link on the real serial
// port or on the simulator with its session, the family registry with each family's driver and
// window, the shell and (simulating) the simulator's panel. Needs a QApplication that outlives
// it.
class Program {
  public:
    explicit Program(Options options, std::string dir = ".");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the start-up. False when the program ends at once (the first run only asks for the
    // settings).
    bool start();

    ui::QtHost& host() { return *host_; }
    core::SharedState& state() { return state_; }
    comm::Link& link() { return *link_; }
    device::Session& session() { return *session_; }
    device::Registry& registry() { return registry_; }
    shell::Shell& shell() { return *shell_; }
    sim::Reader* reader() { return reader_.get(); }  // simulating only
    SimPanel* panel() { return panel_.get(); }       // simulating only
    kel2030::Config22Window& config22() { return *config22_; }
    kel20::Config20Window& config20() { return *config20_; }
    kel20::DefConfigWindow& defConfig() { return *defConfig_; }
    calibration::Procedure& calibration() { return *calibration_; }
    reports::Output& output() { return *output_; }

  private:
    Options options_;
    core::SteadyClock clock_;  // the simulated reader's line runs in real time
    core::SharedState state_;
    std::unique_ptr<ui::QtHost> host_;
    std::shared_ptr<sim::Reader> reader_;
    std::unique_ptr<comm::Link> link_;
    std::unique_ptr<device::Session> session_;
    device::Registry registry_;
    std::unique_ptr<shell::Shell> shell_;
    kel2030::Driver kel2030Driver_;
    kel20::Driver kel20Driver_;
    std::unique_ptr<calibration::Procedure> calibration_;
    // Where printouts go: the platform's spooler, files, PDF files.
    std::unique_ptr<reports::Spooler> spooler_;
    std::unique_ptr<reports::PdfRenderer> pdf_;
    std::unique_ptr<reports::Output> output_;
    std::unique_ptr<kel2030::Config22Window> config22_;
    std::unique_ptr<kel2030::PresetWindows> presets_;
    std::unique_ptr<kel20::Config20Window> config20_;
    std::unique_ptr<kel20::DefConfigWindow> defConfig_;
    std::unique_ptr<SimPanel> panel_;
};

}  // namespace app
