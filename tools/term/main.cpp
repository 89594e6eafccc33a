// tkv3-term: a service console that talks to the TKV-3 reader line by line.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/clock.h"
#include "core/shared_state.h"
#include "device/reporter.h"
#include "link/link.h"
#include "link/qt/qt_serial_port.h"
#include "link/rfc2217/rfc2217_port.h"
#include "link/trace.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tools/term/console_host.h"
#include "tools/term/options.h"
#include "tools/term/term.h"

int main(int argc, char** argv) {
    const term::ParsedArgs parsed =
        term::ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
    // A parse error ends with the usage status. Help and version are handled before anything else
    // is built, so they need no port.
    if (!parsed.error.empty()) {
        std::cerr << "tkv3-term: " << parsed.error << "\n";
        return cli::kUsageError;
    }
    const term::Options& opt = parsed.options;
    if (opt.help) {
        std::cout << term::Usage();
        return 0;
    }
    if (opt.version) {
        std::cout << cli::VersionLine("tkv3-term") << "\n";
        return 0;
    }

    core::SteadyClock clock;
    // Host messages go to standard error, so standard output carries only the exchange lines that
    // Run prints.
    term::ConsoleHost host(clock, std::cerr);
    core::SharedState state;
    // The Qt serial runtime exists only for a real port. It is declared before link, so it is
    // destroyed after it.
    std::unique_ptr<comm::QtSerialRuntime> qt;
    comm::PortFactory factory;
    if (opt.simulate) {
        auto reader = std::make_shared<sim::Reader>(clock);
        // Without a family the simulated reader stays empty.
        if (opt.simulatedFamily)
            reader->insert(*opt.simulatedFamily);
        factory = sim::MakePortFactory(reader);
        state.PortDevice = "simulator";
    } else {
        qt = std::make_unique<comm::QtSerialRuntime>();
        factory = comm::rfc2217::WithNetworkPorts(comm::MakeQtSerialPortFor);
        state.PortDevice = opt.port;
    }

    comm::Link link(host, state, factory);
    // the boxes the program would show go to standard error
    device::Reporter reporter(host);
    // The reporter and the trace are attached before the port is opened, so they see the opening
    // too.
    link.addObserver(&reporter);
    link.setAssumeReady(opt.assumeReady);
    // a trace that fails later stops and says so once
    comm::Tracing tracing(
        link, [&clock] { return clock.now(); },
        [](const std::string& error) { std::cerr << "tkv3-term: " << error << "\n"; });
    if (!opt.trace.empty()) {
        std::string error;
        // A trace file that cannot be started ends the program with status 1 before the port is
        // touched.
        if (!tracing.start(opt.trace, error)) {
            std::cerr << "tkv3-term: " << error << "\n";
            return 1;
        }
    }
    link.openPort();
    // A port that did not open ends with status 1 without reading any input.
    if (!link.portOpen())
        return 1;
    return term::Run(link, std::cin, std::cout);
}
