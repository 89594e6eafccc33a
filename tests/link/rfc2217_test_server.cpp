/*
 * Runs real processes and sockets for the link tests. ServerProcess spawns a program with its
 * stdin on one pipe and its stdout and stderr merged on another, writes command lines to it and
 * reads its output line by line against deadlines. Partial output waits in pending_ between calls,
 * so readLine and waitFor can be mixed freely. ReaderServer starts the Python reader script this
 * way and takes its port from the "listening " line. FreeTcpPort asks the kernel for an unused
 * loopback port, and RealTimeHost puts the steady clock behind the core::Host interface.
 */
#include "rfc2217_test_server.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

// The child is given this process's environment.
extern char** environ;

namespace comm::rfc2217::testing {

namespace {
// Seconds on the steady clock, so deadlines are not moved by changes to the wall clock; only
// differences between values mean anything.
double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> argv) {
    int toChild[2];
    int fromChild[2];
    // The close-on-exec flag keeps these pipe ends out of other spawned children. The dup2 actions
    // give this child its own copies on descriptors 0, 1 and 2, which stay open across exec.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // stderr shares the output pipe, so error messages such as "Connection refused" are read as
    // ordinary lines.
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 2);
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = -1;
    // If the spawn fails, pid_ stays -1. The parent has already closed the only write end of the
    // output pipe, so readLine then sees end of output and returns nothing.
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (rc == 0)
        pid_ = pid;
}

// Closing stdin first lets the child see end of input. SIGTERM and waitpid then end and reap it,
// so no child outlives the test.
ServerProcess::~ServerProcess() {
    if (in_ >= 0)
        ::close(in_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0)
        ::close(out_);
}

// A complete line is taken from pending_ before any read. Otherwise poll waits for the time left,
// rounded up to whole milliseconds so it never wakes just short of the deadline. A timed-out or
// interrupted poll loops back to the deadline check.
std::optional<std::string> ServerProcess::readLine(double maxSeconds) {
    const double deadline = seconds() + maxSeconds;
    while (true) {
        const size_t nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            lines_.push_back(line);
            return line;
        }
        const double left = deadline - seconds();
        if (left <= 0 || out_ < 0)
            return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::ceil(left * 1000))) <= 0)
            continue;
        std::array<char, 512> buf{};
        const ssize_t n = ::read(out_, buf.data(), buf.size());
        // Zero means every writer has closed the pipe. Any text still in pending_ without a
        // newline is then never returned.
        if (n <= 0)
            return std::nullopt;
        pending_.append(buf.data(), static_cast<size_t>(n));
    }
}

// Each readLine gets only the time left, so the whole search is bounded by maxSeconds.
// Non-matching lines are dropped here but stay in lines_.
std::optional<std::string> ServerProcess::waitFor(const std::string& prefix, double maxSeconds) {
    const double deadline = seconds() + maxSeconds;
    while (true) {
        const std::optional<std::string> line = readLine(deadline - seconds());
        if (!line)
            return std::nullopt;
        if (line->rfind(prefix, 0) == 0)
            return line;
    }
}

void ServerProcess::command(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(in_, text.data(), text.size()) < 0)
        throw std::runtime_error("server stdin closed");
}

void ServerProcess::closeInput() {
    if (in_ >= 0)
        ::close(in_);
    in_ = -1;
}

// Blocks until the child ends. Resetting pid_ keeps the destructor from signalling or waiting
// again. A child killed by a signal gives -1.
int ServerProcess::exitStatus() {
    if (pid_ <= 0)
        return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ReaderServer::ReaderServer() : process({kPython, TKV_READER_SERVER_SCRIPT}) {
    const std::optional<std::string> line = process.waitFor("listening ");
    if (line)
        port = std::stoi(line->substr(10));
}

// Binding to port 0 lets the kernel choose a free loopback port, which getsockname reads back. The
// socket is closed before returning, so nothing listens on the port. The result is 0 if bind or
// getsockname fails.
int FreeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

double RealTimeHost::now() {
    return seconds();
}

// There is no event loop, so the whole span is slept; zero or a negative span returns at once.
void RealTimeHost::processEvents(double maxWaitSeconds) {
    if (maxWaitSeconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(maxWaitSeconds));
    }
}

}  // namespace comm::rfc2217::testing
