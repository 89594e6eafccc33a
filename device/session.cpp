#include "device/session.h"

#include "link/frame.h"

namespace device {

namespace {
constexpr double kBusyWaitSlice = 1.0;  // s; the wait returns as soon as an event has run
// s between the end of a detection that found nothing and the next one a poll starts: the
// detection itself takes no input (up to ten seconds with a reader that never answers)
constexpr double kDetectionSpacing = 1.0;
}  // namespace

bool Failed(std::string_view reply) {
    return reply.empty() || reply.front() == '%';
}

Session::Session(core::Host& host, core::SharedState& state, comm::Link& link)
    : host_(host), state_(state), link_(link), reporter_(host), log_(host), linkWords_(log_, link) {
    link_.addObserver(&reporter_);
    link_.addObserver(&linkWords_);
}

Session::~Session() {
    link_.removeObserver(&linkWords_);
    link_.removeObserver(&reporter_);
}

std::optional<Family> Session::DetectDosimeter() {
    if (!ReaderReady()) {
        wrongType_ = false;
        return std::nullopt;
    }
    std::optional<Family> found = detect();
    if (!found)
        nextDetection_ = host_.now() + kDetectionSpacing;
    return found;
}

std::optional<Family> Session::detect() {
    if (!link_.CheckReader())
        return std::nullopt;
    const Exchanged id = SendCommand("R_A");
    // A reader that went not-ready before the frame was sent leaves the previous reply in place;
    // it says nothing about the dosimeter now in the reader.
    if (!id.ok && !id.failed())
        return std::nullopt;
    if (id.failed()) {
        log_.add("Identification failed");
        reporter_.report(Problem::IdentificationFailed);
        return std::nullopt;
    }
    if (!IsIdentificationReply(id.reply))
        return std::nullopt;
    state_.CmdString = "!";
    acknowledge();
    const std::optional<Family> family = IdentifiedFamily(id.reply);
    wrongType_ = !family;
    if (!family) {
        // the refusal returns at every detection until the dosimeter is taken out
        log_.addOnce("Dosimeter of a type this program does not serve");
        reporter_.report(Problem::WrongType);
        return std::nullopt;
    }
    state_.FamilyFlag = FamilyFlagOf(*family);
    return family;
}

Exchanged Session::SendCommand(std::string_view command) {
    state_.CmdString = comm::Frame(command);
    Exchanged e;
    e.ok = link_.Exchange(state_.CmdString, state_.ReplyString);
    e.reply = state_.ReplyString;
    return e;
}

bool Session::command(std::string_view command) {
    const bool done = SendCommand(command).done();
    if (!done && current_ && current_->activity == Activity::Writing && current_->steps > 0) {
        log_.add("Write: command " + std::to_string(current_->step) + " of " +
                 std::to_string(current_->steps) + " not acknowledged (" + CommandName(command) +
                 ")");
    }
    return done;
}

std::optional<std::string> Session::read(std::string_view command) {
    Exchanged e = SendCommand(command);
    if (e.failed())
        return std::nullopt;
    acknowledge();
    return std::move(e.reply);
}

void Session::acknowledge() {
    std::string none;
    link_.Exchange("!", none);
}

void Session::waitWhileExchangeBusy() {
    // blocks on the event loop, never spins
    while (ReaderReady() && state_.ExchangeBusy)
        host_.processEvents(kBusyWaitSlice);
}

bool Session::keepAlive() {
    Conversation conversation(*this);
    state_.ExchangeBusy = true;
    std::string reply;
    link_.Exchange("&", reply);
    state_.ExchangeBusy = false;
    return !Failed(reply);
}

void Session::pollPresence(Family family, const PresenceHandlers& handlers) {
    if (!ReaderReady()) {
        state_.CmdString = "?";
        state_.ReplyString.clear();
        state_.DosimeterPresent = false;
        wrongType_ = false;
        if (identified_) {
            log_.add(readSerial_.empty() ? std::string("Dosimeter removed")
                                         : "Dosimeter " + readSerial_ + " removed");
            identified_ = false;
            readLogged_ = false;
            readSerial_.clear();
        }
        if (handlers.removed)
            handlers.removed();
        return;
    }
    // a tick inside a running conversation (its waits let events run) starts nothing
    if (state_.DosimeterPresent || conversing() || !detectionDue())
        return;
    Conversation conversation(*this);
    // the wrong-type dosimeter still in the reader is not news: its line stays as it is
    if (!wrongType_)
        progress(Activity::Identifying);
    const std::optional<Family> found = DetectDosimeter();
    if (!found)
        return;
    if (*found != family) {
        if (handlers.otherFamily)
            handlers.otherFamily(*found);
        return;
    }
    identified_ = true;
    readLogged_ = false;
    readSerial_.clear();
    log_.add("Dosimeter identified (" + std::string(FamilyName(family)) + " family)");
    if (handlers.inserted)
        handlers.inserted();
}

void Session::dosimeterRead(std::string_view serial, std::string_view model) {
    const size_t first = serial.find_first_not_of(' ');
    serial = first == std::string_view::npos
                 ? std::string_view()
                 : serial.substr(first, serial.find_last_not_of(' ') - first + 1);
    // the re-read after a write, or Read, names the same dosimeter again
    if (identified_ && readLogged_ && serial == readSerial_)
        return;
    readLogged_ = true;
    readSerial_ = serial;
    log_.add("Dosimeter " + (readSerial_.empty() ? std::string() : readSerial_ + " ") + "(" +
             std::string(model) + ") read");
}

}  // namespace device
