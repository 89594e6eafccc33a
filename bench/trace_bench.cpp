// What the protocol trace costs: CPU time per exchange with the simulated reader answering at
// once (virtual time, so only the program's own work is measured), with tracing never started,
// started and stopped again (off), and on into a file.
//
//   bench_trace [--exchanges N]
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/clock.h"
#include "core/shared_state.h"
#include "link/frame.h"
#include "link/link.h"
#include "link/trace.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tools/term/console_host.h"

namespace {

constexpr double kOffGoal = 0.02;  // tracing off may cost at most this share more than never
constexpr int kRounds = 7;         // best of, to keep other work on the machine out

// Process CPU time; with the virtual clock, waiting costs nothing, so only the program's own work
// is counted.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Never constructs the tracing object without starting it, Off starts and then stops it, and On
// leaves it writing to the file.
enum class Mode { Never, Off, On };

// A VirtualClock and Instant timing make the reader answer without delay. tracing is declared
// after clock and link, and its time source reads clock through this.
struct Rig {
    core::VirtualClock clock;
    std::ostringstream messages;
    term::ConsoleHost host{clock, messages};
    core::SharedState state;
    std::shared_ptr<sim::Reader> reader =
        std::make_shared<sim::Reader>(clock, sim::Timing::Instant());
    comm::Link link{host, state, sim::MakePortFactory(reader)};
    comm::Tracing tracing{link, [this] { return clock.now(); }};

    Rig(Mode mode, const std::string& path) {
        reader->insert(sim::Family::Kel2030);
        state.PortDevice = "simulator";
        std::string error;
        // Failing to start the trace ends the whole bench with status 1.
        if (mode != Mode::Never && !tracing.start(path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        if (mode == Mode::Off)
            tracing.stop();
        link.openPort();
    }
};

// CPU seconds per exchange of the identification frame.
double perExchange(Mode mode, int exchanges, const std::string& path) {
    Rig rig(mode, path);
    const std::string frame = comm::Frame("R_A");
    std::string reply;
    int ok = 0;
    // Only the exchange loop is timed; building the Rig and opening the trace file fall outside
    // it.
    const double start = cpuSeconds();
    for (int i = 0; i < exchanges; ++i)
        ok += rig.link.Exchange(frame, reply) ? 1 : 0;
    const double cpu = cpuSeconds() - start;
    // Any failed exchange aborts, so a timing always covers exactly `exchanges` successful round
    // trips.
    if (ok != exchanges) {
        std::fprintf(stderr, "only %d of %d exchanges succeeded\n", ok, exchanges);
        std::exit(1);
    }
    return cpu / exchanges;
}

}  // namespace

int main(int argc, char** argv) {
    int exchanges = 10000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--exchanges" && i + 1 < argc) {
            exchanges = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_trace [--exchanges N]\n");
            return 2;
        }
    }
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "tkv_bench_trace.txt";
    // Starting at 1e9 makes the first round's time always smaller. Entries are indexed by Mode's
    // value 0..2 in the order Never, Off, On.
    std::array<double, 3> best{1e9, 1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        for (Mode m : {Mode::Never, Mode::Off, Mode::On}) {
            // The file is removed before each measurement. Because On is measured last in the last
            // round, the file left afterwards holds one On run's output.
            std::filesystem::remove(path);
            const double t = perExchange(m, exchanges, path.string());
            double& b = best.at(static_cast<size_t>(m));
            b = std::min(b, t);
        }
    }
    // file_size gives bytes, printed as bytes per run.
    const auto lines = std::filesystem::file_size(path);
    std::filesystem::remove(path);

    const double never = best[0], off = best[1], on = best[2];
    // The relative extra cost: never 2.00 µs and off 2.03 µs give 0.015, or 1.5 %, within the 2 %
    // goal.
    const double offShare = off / never - 1;
    std::printf("exchange of %s with the simulated reader, %d per run, best of %d runs\n",
                comm::Frame("R_A").c_str(), exchanges, kRounds);
    std::printf("  tracing never started  %.2f us CPU per exchange\n", never * 1e6);
    std::printf("  tracing off            %.2f us  (%+.1f %%, goal <= %.0f %%: %s)\n", off * 1e6,
                offShare * 100, kOffGoal * 100, offShare <= kOffGoal ? "met" : "MISSED");
    std::printf(
        "  tracing on             %.2f us  (+%.2f us: two lines written and flushed; "
        "%ju bytes per run)\n",
        on * 1e6, (on - never) * 1e6, static_cast<uintmax_t>(lines));
    return 0;
}
