/*
 * Runs the console loop. Each input line becomes a bare link command or a command frame, is
 * checked against the reader's readiness, goes through comm::Link::Exchange, and its outcome is
 * printed as a ">", "<" or "!" line. A WriteCounter observer, attached only while Run runs,
 * separates failures where nothing went out from those where something was sent. It also keeps the
 * last rejection for the message.
 */
#include "tools/term/term.h"

#include <string_view>

#include "link/frame.h"
#include "link/link_observer.h"

namespace term {

namespace {

bool isLinkCommand(const std::string& line) {
    return line == "&" || line == "?" || line == "!";
}

// Checked in this order: a lost connection first, then an open port without a DSR line, else no
// dosimeter.
std::string notReady(comm::Link& link) {
    if (const std::string lost = link.lostReason(); !lost.empty())
        return "! connection lost (" + lost + "): nothing sent";
    if (link.portOpen() && link.port()->dsr() == std::nullopt) {
        return "! reader not ready: the port has no DSR line (see --assume-ready); nothing sent";
    }
    return "! reader not ready (no dosimeter): nothing sent";
}

// Counts what actually went out on the line, and keeps why the last line that came back was
// rejected.
struct WriteCounter : comm::LinkObserver {
    int writes = 0;
    std::string rejected;
    void wrote(const std::string&) override { ++writes; }
    void event(const std::string& what) override {
        // rfind at position 0 is a prefix test, so any event beginning with "rejected" is kept.
        if (what.rfind("rejected", 0) == 0)
            rejected = what;
    }
};

}  // namespace

int Run(comm::Link& link, std::istream& in, std::ostream& out) {
    WriteCounter counter;
    link.addObserver(&counter);
    bool allAnswered = true;
    std::string line;
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped, so CRLF input gives the same frame. Blank lines
        // are skipped without sending and leave the exit status alone.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string frame = isLinkCommand(line) ? line : comm::Frame(line);
        if (!link.ReaderReady()) {
            out << notReady(link) << std::endl;
            allAnswered = false;
            continue;
        }
        out << "> " << frame << std::endl;
        // Both are reset before each exchange so they describe this line only.
        counter.writes = 0;
        counter.rejected.clear();
        std::string reply;
        const bool ok = link.Exchange(frame, reply);
        if (ok) {
            out << "< " << reply << std::endl;
            continue;
        }
        // "!" awaits no reply, so a failed exchange after a write still counts as answered.
        if (counter.writes > 0 && frame == "!") {
            out << "! no reply awaited" << std::endl;  // sent; the acknowledgement has no reply
            continue;
        }
        allAnswered = false;
        // Causes are tried in order: nothing written means not ready, then any reply text such as
        // "%", then a lost connection, then a rejection, else silence.
        if (counter.writes == 0) {
            out << notReady(link) << std::endl;
        } else if (!reply.empty()) {
            out << "! " << reply << std::endl;
        } else if (const std::string lost = link.lostReason(); !lost.empty()) {
            out << "! connection lost (" << lost << ")" << std::endl;
        } else if (!counter.rejected.empty()) {
            // lines came back, but none could be used ("rejected: bad checksum", ...)
            out << "! " << counter.rejected << std::endl;
        } else {
            out << "! no reply" << std::endl;
        }
    }
    // The observer is removed before counter, a local, goes out of scope.
    link.removeObserver(&counter);
    return allAnswered ? 0 : 1;
}

}  // namespace term
