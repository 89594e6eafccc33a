#pragma once

#include <time.h>

#include <string>

#include "link/link_observer.h"

namespace bench {

// CPU time of the whole process, all threads, in seconds.
inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Characters on the wire, carriage returns included, and the replies that came back.
struct Traffic : comm::LinkObserver {
    long sent = 0;
    long got = 0;
    long replies = 0;
    long chars() const { return sent + got; }
    void wrote(const std::string& data) override { sent += static_cast<long>(data.size()) + 1; }
    void received(const std::string& line) override {
        got += static_cast<long>(line.size()) + 1;
        ++replies;
    }
};

}  // namespace bench
