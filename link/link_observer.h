#pragma once

#include <string>

namespace comm {

// What went wrong on the link in a way the operator is told about.
enum class LinkFailure {
    PortNotOpened,   // detail: the reason, for the operator
    NoReply,         // an exchange ran out of attempts without a usable line; detail: the frame
    ConnectionLost,  // the port closed by itself (a network connection); detail: the message
};

// What the reader link reports as it works: the main window's two status boxes, the protocol
// trace and the reporter that shows failures to the operator listen here.
class LinkObserver {
  public:
    virtual ~LinkObserver() = default;
    // picStatusbar1: a frame or link command was sent (text as shown, without carriage return).
    virtual void statusSent(const std::string& /*text*/) {}
    // picStatusbar2: a reply was accepted (as handed to the caller).
    virtual void statusReply(const std::string& /*reply*/) {}

    // Raw traffic and events, for the trace.
    virtual void wrote(const std::string& /*data without carriage return*/) {}
    virtual void received(const std::string& /*line exactly as it arrived, without CR*/) {}
    virtual void event(const std::string& /*timeout, rejected, not-ready, open PORT, ...*/) {}

    // A failure the operator must see; the link shows nothing itself.
    virtual void linkFailed(LinkFailure /*failure*/, const std::string& /*detail*/) {}
};

}  // namespace comm
