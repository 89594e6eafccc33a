// Detection against the simulated reader at true 4800-baud timing: how close the link comes to
// the time the characters need on the wire, and how little CPU it uses while it waits. Other
// work on the machine shows up in both figures: compare the per-run median with the total.
//
//   bench_link [--runs N] [--skip-timeout]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/clock.h"
#include "core/shared_state.h"
#include "device/session.h"
#include "link/link.h"
#include "link/link_observer.h"
#include "sim/reader.h"
#include "sim/sim_port.h"
#include "tools/term/console_host.h"

namespace {

// Total wall time may exceed the wire-time bound by at most 5 %.
constexpr double kRatioGoal = 1.05;
constexpr double kCpuGoal = 0.02;  // of wall time

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// start() stores absolute readings and stop() overwrites them with the elapsed differences, so
// wall and cpu hold durations only after a start/stop pair.
struct Measure {
    double wall = 0;
    double cpu = 0;
    void start() {
        wall = wallSeconds();
        cpu = bench::cpuSeconds();
    }
    void stop() {
        wall = wallSeconds() - wall;
        cpu = bench::cpuSeconds() - cpu;
    }
};

// Members are built in declaration order, so the clock, the message stream and the host exist
// before the link and session that take them. The reader uses wire timing and is shared with the
// port factory. The constructor inserts a Kel2030 dosimeter, names the simulator port, opens it
// and attaches the traffic counter before any exchange.
struct Rig {
    core::SteadyClock clock;
    std::ostringstream messages;
    term::ConsoleHost host{clock, messages};
    core::SharedState state;
    std::shared_ptr<sim::Reader> reader = std::make_shared<sim::Reader>(clock, sim::Timing::Wire());
    comm::Link link{host, state, sim::MakePortFactory(reader)};
    device::Session session{host, state, link};
    bench::Traffic traffic;
    Rig() {
        reader->insert(sim::Family::Kel2030);
        state.PortDevice = "simulator";
        link.openPort();
        link.addObserver(&traffic);
    }
};

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

bool benchDetection(int runs) {
    Rig rig;
    const sim::Timing t = rig.reader->timing();
    // The least time the traffic can take: each character costs t.charSeconds and each reply adds
    // t.turnaround. At the printed 11 bits per 4800 baud, 480 characters need 1.1 s before any
    // turn-around is added.
    auto boundOf = [&t](long chars, long replies) {
        return static_cast<double>(chars) * t.charSeconds +
               static_cast<double>(replies) * t.turnaround;
    };
    std::vector<double> runRatios;
    Measure m;
    m.start();
    int detected = 0;
    for (int i = 0; i < runs; ++i) {
        // The traffic counts are cumulative over all runs, so they are snapshotted here and the
        // run's own share is the difference afterwards.
        const long chars = rig.traffic.sent + rig.traffic.got;
        const long replies = rig.traffic.replies;
        const double start = wallSeconds();
        detected += rig.session.DetectDosimeter() ? 1 : 0;
        const double wall = wallSeconds() - start;
        const long runChars = rig.traffic.sent + rig.traffic.got - chars;
        runRatios.push_back(wall / boundOf(runChars, rig.traffic.replies - replies));
    }
    m.stop();
    const double bound = boundOf(rig.traffic.sent + rig.traffic.got, rig.traffic.replies);
    const double ratio = m.wall / bound;
    const double cpu = m.cpu / m.wall;
    // After sorting, front, middle and back give best, median and worst; main clamps runs to at
    // least 1, so the vector is never empty.
    std::sort(runRatios.begin(), runRatios.end());
    std::printf("detection, %d runs (%d detected, %ld characters out, %ld in, %ld replies)\n", runs,
                detected, rig.traffic.sent, rig.traffic.got, rig.traffic.replies);
    std::printf(
        "  wall %.1f ms, wire-time bound %.1f ms (11 bits/4800 baud + %.1f ms turn-around "
        "per reply)\n",
        m.wall * 1e3, bound * 1e3, t.turnaround * 1e3);
    std::printf(
        "  wall / bound  %.3f  (goal <= %.2f: %s); per run: best %.3f, median %.3f, "
        "worst %.3f\n",
        ratio, kRatioGoal, verdict(ratio <= kRatioGoal), runRatios.front(),
        runRatios[runRatios.size() / 2], runRatios.back());
    std::printf("  CPU / wall    %.2f %% (goal <= %.0f %%: %s)\n", cpu * 100, kCpuGoal * 100,
                verdict(cpu <= kCpuGoal));
    // Passes only if every run detected the dosimeter and both goals hold.
    return detected == runs && ratio <= kRatioGoal && cpu <= kCpuGoal;
}

bool benchTimeOut() {
    Rig rig;
    // The reader stays silent for four requests, so the exchange times out four times; the
    // printout expects 4 reads of 2 s and 3 pauses of 1 s, 11 s in all.
    rig.reader->silence(4);
    Measure m;
    m.start();
    std::string reply;
    const bool ok = rig.link.Exchange("#R_A4C", reply);
    m.stop();
    const double cpu = m.cpu / m.wall;
    std::printf("exchange that times out four times (%s, message \"%s\")\n",
                ok ? "succeeded?" : "failed", rig.messages.str().empty() ? "" : "shown");
    std::printf("  wall %.2f s (4 reads of 2 s, 3 pauses of 1 s: 11 s)\n", m.wall);
    std::printf("  CPU / wall    %.3f %% (goal <= %.0f %%: %s)\n", cpu * 100, kCpuGoal * 100,
                verdict(cpu <= kCpuGoal));
    // The goal here is an exchange that fails, with CPU use under the goal while it waits.
    return !ok && cpu <= kCpuGoal;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 20;
    bool timeOut = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--skip-timeout") {
            timeOut = false;
        } else {
            std::fprintf(stderr, "usage: bench_link [--runs N] [--skip-timeout]\n");
            return 2;
        }
    }
    bool met = benchDetection(runs);
    // benchTimeOut is called first, so a missed detection goal does not short-circuit it away.
    if (timeOut)
        met = benchTimeOut() && met;
    std::printf("%s\n", met ? "all goals met" : "some goals MISSED");
    // The status is 0 whether goals are met or missed; only a bad argument returns 2.
    return 0;
}
