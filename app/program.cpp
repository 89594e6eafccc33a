#include "app/program.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "kel20/quick_types.h"
#include "link/qt/qt_serial_port.h"
#include "link/rfc2217/rfc2217_port.h"
#include "reports/pdf/qt_pdf_renderer.h"
#include "shell/main_window.h"
#include "sim/sim_port.h"

#ifdef TKV_WITH_CUPS
#include "reports/cups/cups_spooler.h"
#endif

namespace app {

namespace {
// The device name the link reports while it talks to the simulator.
constexpr const char* kSimulatorDevice = "simulator";
}  // namespace

Program::Program(Options options, std::string dir)
    : options_(std::move(options)), host_(std::make_unique<ui::QtHost>()) {
    state_.PortDevice = options_.port;
    comm::PortFactory factory;
    if (options_.simulate) {
        reader_ = std::make_shared<sim::Reader>(clock_, sim::Timing::Wire());
        factory = sim::MakePortFactory(reader_);
        if (state_.PortDevice.empty())
            state_.PortDevice = kSimulatorDevice;
    } else {
        factory = comm::rfc2217::WithNetworkPorts(comm::MakeQtSerialPortFor);
    }
    link_ = std::make_unique<comm::Link>(*host_, state_, std::move(factory));
    session_ = std::make_unique<device::Session>(*host_, state_, *link_);
    shell_ = std::make_unique<shell::Shell>(*host_, *session_, registry_, dir);
    // One line per family.
    config22_ = std::make_unique<kel2030::Config22Window>(
        *host_, *session_, kel2030Driver_, registry_, shell_->mainWindow().picStatusbar1,
        shell_->mainWindow().picStatusbar2);
    registry_.add(device::Family::Kel2030, &kel2030Driver_, [this, dir]() -> core::Window& {
        // the window creates the quick configuration file when it opens, as the KEL-20 one does
        kel20::LoadQuickTypes(dir);
        return *config22_;
    });
    presets_ = std::make_unique<kel2030::PresetWindows>(*host_, state_, *config22_, dir);
    config20_ = std::make_unique<kel20::Config20Window>(*host_, *session_, kel20Driver_, registry_,
                                                        shell_->mainWindow().picStatusbar1,
                                                        shell_->mainWindow().picStatusbar2, dir);
    registry_.add(device::Family::Kel20, &kel20Driver_,
                  [this]() -> core::Window& { return *config20_; });
    // D&efine... puts the quick configuration defaults in the KEL-20 window's place and back
    defConfig_ = std::make_unique<kel20::DefConfigWindow>(*host_, state_, dir);
    config20_->onDefine = [this] { defConfig_->show(false); };
    defConfig_->onClosed = [this] { config20_->show(false); };
    // The shared dialogs the configuration windows ask through.
    calibration_ = std::make_unique<calibration::Procedure>(
        *host_, state_, *session_, [this] { return shell_->checkPassword(); });
    config22_->confirm = [this](const std::string& question) { return shell_->confirm(question); };
    config22_->setCalibration(*calibration_);
    config20_->setCalibration(*calibration_);
    output_ = std::make_unique<reports::Output>(*host_, state_);
    output_->onOutput = [this](const std::string& what) { session_->eventLog().add(what); };
#ifdef TKV_WITH_CUPS
    spooler_ = std::make_unique<reports::cups::CupsSpooler>();
    output_->setSpooler(spooler_.get());
#endif
    pdf_ = std::make_unique<reports::pdf::QtPdfRenderer>();
    output_->setPdfRenderer(pdf_.get());
    config22_->setOutput(*output_);
    config20_->setOutput(*output_);
    const auto end = [] { QCoreApplication::exit(0); };
    shell_->endProgram = end;
    host_->onMainUnloaded = end;
    if (reader_)
        panel_ = std::make_unique<SimPanel>(*host_, reader_);
}

Program::~Program() {
    // The windows outlive their widgets, the host outlives the windows (their timers).
    host_->releaseViews();
    panel_.reset();
    presets_.reset();
    defConfig_.reset();
    config20_.reset();
    config22_.reset();
    calibration_.reset();
    output_.reset();
    shell_.reset();
    session_.reset();
    link_.reset();
}

bool Program::start() {
    if (reader_ && options_.simulatedFamily)
        reader_->insert(*options_.simulatedFamily);
    // Before the start-up, so that the port's opening is traced; a failure is shown, and the
    // program runs on untraced.
    if (!options_.trace.empty())
        shell_->startTrace(options_.trace);
    if (shell_->start(options_.shellArgs) == shell::StartResult::Ended)
        return false;
    if (panel_) {
        panel_->show(false);
        // Beside the main window rather than over it.
        QWidget* frame = host_->widget(shell_->mainWindow());
        QWidget* panel = host_->widget(*panel_);
        if (frame && panel) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            const int x = std::min(frame->frameGeometry().right() + 1,
                                   screen.right() - panel->frameGeometry().width());
            panel->move(std::max(x, screen.left()), frame->frameGeometry().top());
        }
    }
    return true;
}

}  // namespace app
