/*
 * Plays the serial-port script declared in the header. Each write is matched against the front
 * step, and a match turns that step's reply pieces into timed single characters in input_, kept
 * sorted by arrival time on the test's virtual clock. Reads take only characters whose time has
 * come, and waitForInput moves the clock forward to the next arrival or to the end of the wait.
 * Handle lets the link own a SerialPort while every call reaches the one ScriptedPort the test
 * keeps and inspects. Visible and DataLine build readable failure text and valid reply lines.
 */
#include "tests/link/scripted_port.h"

#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "link/frame.h"

namespace comm::testing {

namespace {

// Holds only a reference, so the ScriptedPort must outlive every handle it gives out.
class Handle : public SerialPort {
  public:
    explicit Handle(ScriptedPort& p) : p_(p) {}
    void setDevice(const std::string& d) override { p_.setDevice(d); }
    void setLineSettings(const LineSettings& s) override { p_.setLineSettings(s); }
    void setDtr(bool on) override { p_.setDtr(on); }
    void setRts(bool on) override { p_.setRts(on); }
    OpenResult open() override { return p_.open(); }
    void close() override { p_.close(); }
    bool isOpen() const override { return p_.isOpen(); }
    std::optional<bool> dsr() override { return p_.dsr(); }
    int bytesAvailable() override { return p_.bytesAvailable(); }
    int readChar() override { return p_.readChar(); }
    void write(std::string_view data) override { p_.write(data); }
    bool waitForInput(double maxSeconds) override { return p_.waitForInput(maxSeconds); }
    std::string lostReason() const override { return p_.lostReason(); }

  private:
    ScriptedPort& p_;
};

}  // namespace

// CR and LF are shown by name, and other bytes below space or from DEL up as two hex digits; for
// example "R\r\x01" gives "R<CR><01>".
std::string Visible(std::string_view s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            out += "<CR>";
        } else if (c == '\n') {
            out += "<LF>";
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

// DataLine("R_A0152V3.15") gives "#R_A0152V3.15", then that body's checksum, then a carriage
// return.
std::string DataLine(const std::string& body) {
    return "#" + body + CheckSum(body) + "\r";
}

ScriptedPort::~ScriptedPort() = default;

ScriptedPort& ScriptedPort::expect(std::string sent) {
    steps_.push_back({std::move(sent), {}, {}});
    return *this;
}

// Called before any expect, it records a failure but still returns the port, so the rest of the
// chain keeps running.
ScriptedPort& ScriptedPort::reply(std::string text, double delay) {
    if (steps_.empty()) {
        ADD_FAILURE() << "reply() before expect()";
        return *this;
    }
    steps_.back().pieces.push_back({delay, std::move(text)});
    return *this;
}

// A second then on the same step replaces the first.
ScriptedPort& ScriptedPort::then(std::function<void()> action) {
    if (steps_.empty()) {
        ADD_FAILURE() << "then() before expect()";
        return *this;
    }
    steps_.back().then = std::move(action);
    return *this;
}

// Input that comes without any write, timed from the current virtual time.
void ScriptedPort::arrive(const std::string& text, double delay) {
    queue(clock_.now() + delay, text, {});
}

// Every character becomes its own entry with the same time, and only the last one carries `after`,
// so the action runs once the whole text has been read. upper_bound finds the first entry later
// than `at`. New characters therefore go behind any already queued for the same time: an existing
// 'x' at 0.05 followed by "!\r" at 0.05 reads as x, !, CR.
void ScriptedPort::queue(double at, const std::string& text, std::function<void()> after) {
    for (size_t i = 0; i < text.size(); ++i) {
        Incoming in{at, text[i], {}};
        if (i + 1 == text.size())
            in.after = after;
        // keep arrival order; equal times stay in the order queued
        auto pos = std::upper_bound(input_.begin(), input_.end(), at,
                                    [](double t, const Incoming& x) { return t < x.at; });
        input_.insert(pos, std::move(in));
    }
}

std::string ScriptedPort::pending() const {
    std::string s;
    for (const auto& st : steps_)
        s += "[" + Visible(st.sent) + "]";
    return s;
}

std::unique_ptr<SerialPort> ScriptedPort::handle() {
    return std::make_unique<Handle>(*this);
}

// Opening clears any lost reason, and open_ follows openResult.ok, so a test can make the open
// fail.
OpenResult ScriptedPort::open() {
    ++opens;
    open_ = openResult.ok;
    lost_.clear();
    return openResult;
}

// Because input_ is sorted by time, the count of entries with a time up to now is the number of
// characters that have arrived.
int ScriptedPort::bytesAvailable() {
    const auto arrived = std::upper_bound(input_.begin(), input_.end(), clock_.now(),
                                          [](double t, const Incoming& x) { return t < x.at; });
    return static_cast<int>(arrived - input_.begin());
}

// Reading while closed records a failure but still hands out characters. The result is -1 while
// nothing has arrived yet.
int ScriptedPort::readChar() {
    if (!open_)
        ADD_FAILURE() << "read from a closed port";
    if (input_.empty() || input_.front().at > clock_.now())
        return -1;
    Incoming in = std::move(input_.front());
    input_.pop_front();
    // The action runs before the character is returned, so a then() takes effect while the link is
    // reading the last character of the reply.
    if (in.after)
        in.after();
    return static_cast<unsigned char>(in.c);
}

// Every write is kept in `written`, even one that fails. A mismatched write leaves the step in
// place, so finished() stays false and pending() still lists it.
void ScriptedPort::write(std::string_view data) {
    written.emplace_back(data);
    if (!open_)
        ADD_FAILURE() << "write to a closed port: " << Visible(data);
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected write " << Visible(data) << " (script finished)";
        return;
    }
    if (steps_.front().sent != data) {
        ADD_FAILURE() << "unexpected write " << Visible(data) << ", expected "
                      << Visible(steps_.front().sent);
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    const double now = clock_.now();
    // Each piece is timed from the moment of the write, not from the piece before it, and only the
    // last piece carries the step's then.
    for (size_t i = 0; i < step.pieces.size(); ++i) {
        const bool last = i + 1 == step.pieces.size();
        queue(now + step.pieces[i].delay, step.pieces[i].text,
              last ? step.then : std::function<void()>{});
    }
    // A step with no reply runs its action at once, during the write.
    if (step.pieces.empty() && step.then)
        step.then();
}

// A closed port returns false without moving the clock.
bool ScriptedPort::waitForInput(double maxSeconds) {
    if (!open_)
        return false;
    const double now = clock_.now();
    if (!input_.empty() && input_.front().at <= now)
        return true;
    // Written as !(maxSeconds > 0) so a NaN wait is treated like zero.
    if (!(maxSeconds > 0))
        return false;
    // For example, at 2.0 with the next character due at 2.05 and a 1 s wait, the clock jumps to
    // 2.05 and the result is true. With nothing due in the window, the clock moves the full second
    // and the result is false, so a link time-out costs exactly its length in virtual time.
    if (!input_.empty() && input_.front().at <= now + maxSeconds) {
        clock_.sleepUntil(input_.front().at);
        return true;
    }
    clock_.sleepUntil(now + maxSeconds);
    return false;
}

}  // namespace comm::testing
