#pragma once

// Runs a piece of a test in a child process: as the unprivileged user "nobody" (the superuser
// reads files of mode 000, so a test run as root could not see such a file fail), and under
// a watchdog that ends a child that hangs or keeps taking memory, so that a fault shows as a
// failed test instead of a stuck or exhausted test run.

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

namespace core::testing {

struct ChildLimits {
    bool unprivileged = false;  // switch to "nobody" first when running as root
    double seconds = 20.0;      // wall time before the child is killed
    size_t maxGrowthBytes = 0;  // resident memory the child may add; 0: no limit
};

struct ChildRun {
    bool finished = false;  // the child ran to its end
    std::string output;     // what the function returned
    std::string failure;    // why it did not finish
    size_t peakGrowthBytes = 0;
    double seconds = 0;
};

// The unprivileged user's ids; false when there is no such user.
inline bool NobodyIds(uid_t& uid, gid_t& gid) {
    const passwd* pw = ::getpwnam("nobody");
    if (pw == nullptr)
        return false;
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    return true;
}

// Lets the unprivileged user use `path` as its own folder (a no-op when not running as root).
inline void GiveToNobody(const std::string& path) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (::geteuid() == 0 && NobodyIds(uid, gid))
        (void)::chown(path.c_str(), uid, gid);
}

namespace detail {
inline size_t ResidentBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    size_t pages = 0;
    size_t resident = 0;
    in >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}
}  // namespace detail

inline ChildRun RunInChild(const std::function<std::string()>& fn, const ChildLimits& limits = {}) {
    using Clock = std::chrono::steady_clock;
    ChildRun run;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.failure = "pipe failed";
        return run;
    }
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        run.failure = "fork failed";
        return run;
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (limits.unprivileged && ::geteuid() == 0) {
            uid_t uid = 0;
            gid_t gid = 0;
            if (!NobodyIds(uid, gid) || ::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 ||
                ::setuid(uid) != 0) {
                ::_exit(3);
            }
        }
        const std::string out = fn();
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(pipeFds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                ::_exit(4);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    const size_t base = detail::ResidentBytes(pid);
    bool open = true;
    while (open) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed > limits.seconds) {
            run.failure = "did not finish within " + std::to_string(limits.seconds) + " s";
            break;
        }
        const size_t rss = detail::ResidentBytes(pid);
        if (rss > base)
            run.peakGrowthBytes = std::max(run.peakGrowthBytes, rss - base);
        if (limits.maxGrowthBytes > 0 && run.peakGrowthBytes > limits.maxGrowthBytes) {
            run.failure =
                "took more than " + std::to_string(limits.maxGrowthBytes >> 20) + " MB of memory";
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        std::array<char, 4096> buf{};
        const ssize_t n = ::read(pipeFds[0], buf.data(), buf.size());
        if (n <= 0) {
            open = false;
        } else {
            run.output.append(buf.data(), static_cast<size_t>(n));
        }
    }
    if (open)
        ::kill(pid, SIGKILL);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (run.failure.empty()) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            run.finished = true;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
            run.failure = "could not become the user nobody";
        } else {
            run.failure = "the child failed (status " + std::to_string(status) + ")";
        }
    }
    return run;
}

}  // namespace core::testing
