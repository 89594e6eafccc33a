#pragma once

#include <string>

#include "core/host.h"
#include "link/link_observer.h"

namespace device {

// What the reader link and the detection tell the operator about.
enum class Problem {
    PortNotOpened,         // the port could not be opened; the detail is the reason
    NoReply,               // an exchange ran out of attempts without a usable reply
    IdentificationFailed,  // the identification command got an error reply or none
    WrongType,             // a dosimeter of a type the program does not serve
    ConnectionLost,        // the network connection to the reader ended; the detail says why
};

struct Report {
    bool beep = false;
    core::Message message;
};

// The one place that turns a problem into the program's message.
Report ReportFor(Problem problem, const std::string& detail = {});

// Shows problems to the operator through the host. Listens to the link for its failures; the
// session reports the detection's own.
class Reporter : public comm::LinkObserver {
  public:
    explicit Reporter(core::Host& host) : host_(host) {}

    void report(Problem problem, const std::string& detail = {});
    void linkFailed(comm::LinkFailure failure, const std::string& detail) override;

  private:
    core::Host& host_;
};

}  // namespace device
