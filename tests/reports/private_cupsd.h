/*
 * Runs a throwaway CUPS print server and a fake network printer on the loopback, so print tests
 * can go from queue to printed bytes. PrivateCupsd writes cupsd.conf and cups-files.conf into one
 * folder when it is built. start() then forks cupsd in the foreground and polls its port until it
 * accepts connections. addRawSocketQueue() uses lpadmin to point a raw queue at a
 * PrinterListener's port. The listener's thread accepts one connection at a time and stores each
 * connection's bytes as one document under a mutex, which documents() and waitFor() read. Both
 * classes own a thread or process that their destructors end, so neither can be copied.
 */
#pragma once

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace reports::testing {

// Path of the server binary that start() executes in the forked child.
inline constexpr const char* kCupsd = "/usr/sbin/cupsd";

// A listening socket on 127.0.0.1 that keeps what each connection sends: the printer at the end
// of a socket:// queue.
class PrinterListener {
  public:
    // Binding port 0 on the loopback lets the kernel pick a free port, which getsockname reads
    // back. If any step fails the constructor returns early: port_ stays 0, no thread starts, and
    // documents() stays empty.
    PrinterListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(fd_, 4) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            return;
        }
        port_ = ntohs(a.sin_port);
        // The thread starts only after fd_ and port_ are set, since run() reads fd_ from the other
        // thread.
        thread_ = std::thread([this] { run(); });
    }
    // Setting stop_ makes both poll loops in run() end within about 50 ms, so join does not wait
    // for a client to hang up. A connection cut short this way is still stored as a document.
    ~PrinterListener() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    PrinterListener(const PrinterListener&) = delete;
    PrinterListener& operator=(const PrinterListener&) = delete;

    int port() const { return port_; }
    // The documents received so far, one per connection that has ended.
    std::vector<std::string> documents() {
        std::lock_guard lock(mutex_);
        return documents_;
    }
    // Waits (really) until `count` documents have arrived or `seconds` have passed.
    std::vector<std::string> waitFor(size_t count, double seconds = 20) {
        // Polls every 20 ms instead of blocking, so it returns as soon as the count is met. With
        // count 2 and the default 20 s, a run where only one job arrives returns that one document
        // after 20 s.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (documents().size() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return documents();
    }

  private:
    void run() {
        while (!stop_) {
            // The 50 ms timeout lets the loop notice stop_ even when no one connects.
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                continue;
            // Collects bytes until the peer closes (read returns 0) or fails. Connections are
            // handled one after another, so a second client waits in the listen backlog of 4 until
            // this one ends.
            std::string doc;
            char buf[4096];
            while (!stop_) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0)
                    break;
                doc.append(buf, static_cast<size_t>(n));
            }
            ::close(c);
            // The lock is held only for the push, so readers see each document whole or not at
            // all.
            std::lock_guard lock(mutex_);
            documents_.push_back(doc);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> documents_;
};

// A free TCP port on 127.0.0.1 (free a moment ago).
inline int FreePort() {
    // The socket is closed before returning so cupsd can bind the port itself. Returns 0 if
    // socket, bind or getsockname fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(fd);
    return port;
}

// A print server of the test's own: cupsd in the foreground with every file in `dir`, on
// 127.0.0.1 at a free port, answering anyone on the loopback without authentication.
class PrivateCupsd {
  public:
    // Creates spool, cache, state and tmp under dir_. tmp gets group lp and mode 01770: owner and
    // group may write, others get nothing, and the sticky bit stops users from deleting one
    // another's files there.
    explicit PrivateCupsd(std::string dir) : dir_(std::move(dir)) {
        port_ = FreePort();
        for (const char* sub : {"spool", "cache", "state", "tmp"})
            std::filesystem::create_directories(dir_ + "/" + sub);
        // filters and backends run as lp and keep their files here
        if (const group* lp = ::getgrnam("lp")) [[maybe_unused]]
            const int r = ::chown((dir_ + "/tmp").c_str(), 0, lp->gr_gid);
        ::chmod((dir_ + "/tmp").c_str(), 01770);
        std::ofstream(dir_ + "/cupsd.conf") << "LogLevel warn\n"
                                            << "Listen 127.0.0.1:" << port_ << "\n"
                                            << "Browsing No\nWebInterface No\n"
                                            << "DefaultAuthType None\n"
                                            << "<Location />\n  Order allow,deny\n"
                                            << "  Allow 127.0.0.1\n</Location>\n"
                                            << "<Policy default>\n  <Limit All>\n"
                                            << "    Order deny,allow\n  </Limit>\n</Policy>\n";
        // Points the server root, request, cache, state and temporary folders and all three logs
        // into dir_. FileDevice Yes permits file: device URIs for queues.
        std::ofstream(dir_ + "/cups-files.conf")
            << "FileDevice Yes\nServerRoot " << dir_ << "\nRequestRoot " << dir_ << "/spool\n"
            << "CacheDir " << dir_ << "/cache\nStateDir " << dir_ << "/state\nTempDir " << dir_
            << "/tmp\nAccessLog " << dir_ << "/access_log\nErrorLog " << dir_
            << "/error_log\nPageLog " << dir_ << "/page_log\nSystemGroup root\n";
    }
    ~PrivateCupsd() { stop(); }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }

    // Starts cupsd and waits until it answers; false when it does not within 10 s.
    bool start() {
        // In the child, execl replaces the process with cupsd. -f keeps it in the foreground, so
        // pid_ is the server itself and stop() can signal and reap it. _exit(127) ends a child
        // whose exec failed without running the parent's destructors or atexit handlers.
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string c = dir_ + "/cupsd.conf";
            const std::string s = dir_ + "/cups-files.conf";
            ::execl(kCupsd, kCupsd, "-f", "-c", c.c_str(), "-s", s.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // 200 tries, 50 ms apart, give the 10 s limit. On timeout the child keeps running; stop()
        // still ends it.
        for (int i = 0; i < 200; ++i) {
            if (answers())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // A raw queue whose device sends each job to `printerPort` on 127.0.0.1.
    bool addRawSocketQueue(const std::string& name, int printerPort) const {
        // -E enables the queue so it accepts jobs, and -m raw passes job bytes to the device
        // unchanged, so the listener receives exactly what was printed. Output is discarded; the
        // result is only whether lpadmin exited with status 0.
        return run("lpadmin -h " + server() + " -p " + name + " -E -v socket://127.0.0.1:" +
                   std::to_string(printerPort) + " -m raw >/dev/null 2>&1");
    }
    void stop() {
        // Resetting pid_ to -1 makes a second call do nothing, such as the destructor's call after
        // an explicit stop().
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

  private:
    // cupsd takes connections once it has read its configuration
    bool answers() const {
        // A successful connect to port_ shows that cupsd is listening. The socket is closed right
        // away.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port_));
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return up;
    }
    // std::system runs the command through the shell; 0 means it exited with status 0.
    static bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace reports::testing
