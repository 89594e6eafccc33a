#pragma once

#include <functional>

#include "core/controls.h"
#include "core/window.h"

namespace calibration {

// frmCalibMsg: asks the operator to put the dosimeter into the reference field, and closes by
// itself once the dosimeter has left the reader.
class CalibMsgWindow : public core::Window {
  public:
    static constexpr int kPollMs = 1000;

    // `readerReady` tells whether a dosimeter is in the reader.
    CalibMsgWindow(core::Host& host, std::function<bool()> readerReady);

    core::Label Label1{*this, "Label1", "Put KEL into the calibration field."};
    core::Timer Timer1{*this, "Timer1", kPollMs};

    // Shows the message modally; returns once the dosimeter has been taken out.
    void showUntilRemoved();

  protected:
    void onLoad() override;

  private:
    std::function<bool()> readerReady_;
};

}  // namespace calibration
