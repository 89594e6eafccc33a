#pragma once

#include <string>

namespace comm {

// What the reader link reports as it works: the main window's two status boxes and the
// protocol trace listen here.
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
};

}  // namespace comm
