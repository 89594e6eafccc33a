// A configuration window from the insertion of a dosimeter to the fully shown record, against the
// simulated reader at true 4800-baud timing and in real time. The bound is what the traffic needs
// on the wire (poll, identification, the identification block, the reads and every
// acknowledgement, 11 bits a character), the simulator's turn-around per reply, and the wait for
// the next tick of the window's 1-s Timer2. Each run inserts just after a tick, so that wait is
// nearly a full second. The KEL-20/30 window (frmConfig22) in System or Stand Alone mode, or the
// KEL-20 window (frmConfig20).
//
//   bench_insertion [--runs N] [--mode system|standalone|kel20]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/controls.h"
#include "core/shared_state.h"
#include "core/window.h"
#include "kel20/config20_window.h"
#include "kel2030/config22_window.h"
#include "link/link.h"
#include "link/link_observer.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tools/term/console_host.h"

namespace {

constexpr double kRatioGoal = 1.05;

struct Rig {
    core::SteadyClock clock;
    std::ostringstream messages;
    term::ConsoleHost host{clock, messages};
    core::SharedState state;
    std::shared_ptr<sim::Reader> reader = std::make_shared<sim::Reader>(clock, sim::Timing::Wire());
    comm::Link link{host, state, sim::MakePortFactory(reader)};
    device::Session session{host, state, link};
    device::Registry registry;
    kel2030::Driver driver22;
    kel20::Driver driver20;
    core::Window mainWindow{host, "frmMain", "TKV-3/80 for Windows", core::WindowKind::Main};
    core::StatusBox picStatusbar1{mainWindow, "picStatusbar1"};
    core::StatusBox picStatusbar2{mainWindow, "picStatusbar2"};
    // the KEL-20 window's quick configuration file goes to a folder of its own
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tkv-bench-insertion";
    kel2030::Config22Window window22{host,     session,       driver22,
                                     registry, picStatusbar1, picStatusbar2};
    kel20::Config20Window window20{host,          session,       driver20,    registry,
                                   picStatusbar1, picStatusbar2, dir.string()};
    core::Window* window = nullptr;
    core::CommandButton* read = nullptr;
    bench::Traffic traffic;
    double lastTick = 0;

    explicit Rig(bool kel20) {
        std::filesystem::create_directories(dir);
        if (kel20) {
            window = &window20;
            read = &window20.ReadKEL;
        } else {
            window = &window22;
            read = &window22.ReadKEL;
        }
        state.PortDevice = "simulator";
        link.openPort();
        link.addObserver(&traffic);
        // Timer2 writes the caption clock first thing in every tick
        window->setObserver([this] { lastTick = clock.now(); });
    }
    ~Rig() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs the event loop until `done` holds or `limit` seconds have passed.
    template <class Done>
    bool runUntil(Done done, double limit) {
        const double end = clock.now() + limit;
        while (!done()) {
            if (clock.now() > end)
                return false;
            host.processEvents(0.05);
        }
        return true;
    }
    bool shown() const {
        return state.DosimeterPresent && read->enabled() && !session.conversing();
    }
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    sim::Family family = sim::Family::Kel2232;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--mode" && i + 1 < argc) {
            const std::string mode = argv[++i];
            family = mode == "standalone" ? sim::Family::Kel2030
                     : mode == "kel20"    ? sim::Family::Kel20
                                          : sim::Family::Kel2232;
        } else {
            std::fprintf(stderr,
                         "usage: bench_insertion [--runs N] [--mode system|standalone|kel20]\n");
            return 2;
        }
    }

    Rig rig(family == sim::Family::Kel20);
    const sim::Timing t = rig.reader->timing();
    rig.window->load();
    if (!rig.runUntil([&] { return rig.read->enabled(); }, 3.0)) {
        std::printf("the window never became ready\n");
        return 1;
    }

    std::vector<double> ratios, wireRatios;
    double totalWall = 0, totalBound = 0, cpuStart = bench::cpuSeconds();
    long chars = 0, replies = 0;
    for (int run = 0; run < runs; ++run) {
        // insert just after a tick: the detection waits for the next one
        const double before = rig.lastTick;
        rig.runUntil([&] { return rig.lastTick != before; }, 2.0);
        const double tick = rig.lastTick;
        const long c0 = rig.traffic.chars(), r0 = rig.traffic.replies;
        const double inserted = rig.clock.now();
        rig.reader->insert(family);
        if (!rig.runUntil([&] { return rig.shown(); }, 20.0)) {
            std::printf("run %d: the record was never shown (%s)\n", run + 1,
                        rig.messages.str().c_str());
            return 1;
        }
        const double done = rig.clock.now();
        const long runChars = rig.traffic.chars() - c0, runReplies = rig.traffic.replies - r0;
        const double wire = static_cast<double>(runChars) * t.charSeconds +
                            static_cast<double>(runReplies) * t.turnaround;
        const double tickWait =
            std::max(0.0, tick + kel2030::Config22Window::kClockMs / 1000.0 - inserted);
        static_assert(kel2030::Config22Window::kClockMs == kel20::Config20Window::kClockMs);
        const double bound = tickWait + wire;
        ratios.push_back((done - inserted) / bound);
        wireRatios.push_back((done - inserted - tickWait) / wire);
        totalWall += done - inserted;
        totalBound += bound;
        chars += runChars;
        replies += runReplies;
        std::printf(
            "run %d: %.1f ms (tick wait %.1f ms + wire %.1f ms = bound %.1f ms), "
            "ratio %.3f\n",
            run + 1, (done - inserted) * 1e3, tickWait * 1e3, wire * 1e3, bound * 1e3,
            ratios.back());
        rig.reader->remove();
        rig.runUntil([&] { return !rig.state.DosimeterPresent; }, 3.0);
    }
    const double cpu = bench::cpuSeconds() - cpuStart;
    std::sort(ratios.begin(), ratios.end());
    std::sort(wireRatios.begin(), wireRatios.end());
    const double ratio = totalWall / totalBound;
    std::printf("insertion to fully shown, %s, %d runs: %ld characters and %ld replies a run\n",
                std::string(sim::FamilyName(family)).c_str(), runs, chars / runs, replies / runs);
    std::printf(
        "  wall / bound  %.3f  (goal <= %.2f: %s); per run best %.3f, median %.3f, "
        "worst %.3f\n",
        ratio, kRatioGoal, ratio <= kRatioGoal ? "met" : "MISSED", ratios.front(),
        ratios[ratios.size() / 2], ratios.back());
    std::printf("  after the tick alone: (wall - tick wait) / wire median %.3f\n",
                wireRatios[wireRatios.size() / 2]);
    std::printf("  CPU %.1f ms over %.1f s of runs\n", cpu * 1e3, totalWall);
    if (!rig.messages.str().empty())
        std::printf("  messages: %s\n", rig.messages.str().c_str());
    return ratio <= kRatioGoal ? 0 : 1;
}
