// Prints the program's start-up time to a shown main window, and the CPU it uses while
// "INSERT DOSIMETER" waits on an empty (simulated) reader. Goals: start-up < 0.5 s, waiting
// < 1% of one core. Run it on a display, e.g. xvfb-run -a bench/bench_startup (or with
// QT_QPA_PLATFORM=offscreen).
//
//   bench_startup [--runs N] [--idle SECONDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

#include "app/program.h"
#include "shell/insert_window.h"
#include "shell/main_window.h"

namespace fs = std::filesystem;

namespace {

// Monotonic readings, so intervals are not disturbed by changes to the wall clock.
double monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// User plus system CPU of this process, in seconds.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Seconds since this process was started by the kernel (to 1/100 s).
double sinceProcessStart() {
    // Field 22 of /proc/self/stat is the process start time in clock ticks since boot. The empty
    // loop reads whitespace-separated fields and stops with the 22nd left in field.
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 1; i <= 22 && stat >> field; ++i) {
    }
    const double startTicks = std::strtod(field.c_str(), nullptr);
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    uptime >> up;
    // For example, an uptime of 1000.50 s and a start of 99990 ticks at 100 ticks a second (999.90
    // s) give 0.60 s since start.
    return up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The directory is named by pid, so separate runs do not share it. The INI is written in binary
// mode so its lines keep their CRLF endings.
fs::path workingDir() {
    const fs::path dir = fs::temp_directory_path() / ("tkv-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "TKV3_80.INI", std::ios::binary)
        << "COM1\r\nFile:report.txt\r\ncertificates.txt\r\n";
    return dir;
}

app::Options simulated() {
    app::Options o;
    o.simulate = true;  // an empty reader
    return o;
}

// One start in this process: prints the seconds from process start and from main() to an
// exposed main window.
int child(int argc, char** argv, double mainEntered) {
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const fs::path dir = workingDir();
    int rc = 1;
    {
        app::Program program(simulated(), dir.string());
        if (program.start()) {
            QWidget* frame = program.host().widget(program.shell().mainWindow());
            // Events are pumped in 5 ms slices until the main window's native window is exposed,
            // or 10 s pass; the time is printed either way.
            const double limit = monotonic() + 10.0;
            while (!(frame && frame->windowHandle() && frame->windowHandle()->isExposed()) &&
                   monotonic() < limit) {
                program.host().processEvents(0.005);
            }
            const double fromMain = monotonic() - mainEntered;
            // Two numbers on one line: the format the parent's sscanf reads back.
            std::printf("%.3f %.3f\n", sinceProcessStart(), fromMain);
            rc = 0;
        }
    }
    fs::remove_all(dir);
    return rc;
}

// The vector is taken by value, so sorting leaves the caller's copy alone. For an even count this
// is the upper middle: {1,2,3,4} gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Starts this program `runs` times afresh and reports the start-up times.
void startup(const char* self, int runs) {
    std::vector<double> fromStart, fromMain;
    // Each run makes a pipe, forks, points the child's stdout at the pipe and re-executes this
    // binary with --child, so every measurement is a fresh process.
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            execl("/proc/self/exe", self, "--child", static_cast<char*>(nullptr));
            // Reached only when exec fails; _exit skips the stdio flush and exit handlers
            // inherited from the parent.
            _exit(127);
        }
        // The parent closes its write end, so read returns 0 instead of blocking if the child
        // exits without printing.
        close(fds[1]);
        char buf[128] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double a = 0, b = 0;
        // Runs that do not yield two numbers are dropped, so fewer runs than requested may be
        // reported.
        if (n > 0 && std::sscanf(buf, "%lf %lf", &a, &b) == 2) {
            fromStart.push_back(a);
            fromMain.push_back(b);
        }
    }
    std::printf("start-up to a shown main window, %zu runs:\n", fromStart.size());
    for (size_t i = 0; i < fromStart.size(); ++i) {
        std::printf("  run %zu: %.3f s from process start (%.3f s from main)\n", i + 1,
                    fromStart[i], fromMain[i]);
    }
    std::printf("  median %.3f s from process start (goal < 0.5 s)\n", median(fromStart));
}

// CPU share of the program while "INSERT DOSIMETER" polls an empty reader.
void idle(int argc, char** argv, double seconds) {
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const fs::path dir = workingDir();
    {
        app::Program program(simulated(), dir.string());
        if (!program.start())
            return;
        ui::QtHost& host = program.host();
        shell::InsertWindow& insert = program.shell().insertWindow();
        const double limit = monotonic() + 5.0;
        // Waits up to 5 s for Timer1 of INSERT DOSIMETER to run, the sign that polling of the
        // empty reader has begun.
        while (!insert.Timer1.running() && monotonic() < limit)
            host.processEvents(0.05);
        if (!insert.Timer1.running()) {
            std::printf("INSERT DOSIMETER did not start waiting\n");
            return;
        }
        host.processEvents(0.5);  // settle
        const double c0 = cpuSeconds();
        const double t0 = monotonic();
        // Each call is given the time that remains, so the loop ends close to the requested
        // length; the actual wall time is measured afterwards.
        while (monotonic() - t0 < seconds)
            host.processEvents(seconds - (monotonic() - t0));
        const double cpu = cpuSeconds() - c0;
        const double wall = monotonic() - t0;
        std::printf("waiting for a dosimeter (empty reader, %.0f polls a second):\n",
                    1000.0 / shell::InsertWindow::kPollMs);
        std::printf("  %.3f s CPU in %.1f s = %.3f%% of one core (goal < 1%%)\n", cpu, wall,
                    100.0 * cpu / wall);
    }
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    const double entered = monotonic();
    int runs = 5;
    double idleSeconds = 10.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // --child is checked before any other flag and returns at once. entered was read at main's
        // first line, so fromMain covers all of the child's own start-up.
        if (a == "--child")
            return child(argc, argv, entered);
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        if (a == "--idle" && i + 1 < argc)
            idleSeconds = std::max(1.0, std::atof(argv[++i]));
    }
    // The fork-and-exec runs happen before this process creates its QApplication in idle().
    startup(argv[0], runs);
    idle(argc, argv, idleSeconds);
    return 0;
}
