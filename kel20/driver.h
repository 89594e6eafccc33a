#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "device/driver.h"
#include "device/session.h"

namespace kel20 {

// The conversations of the KEL-20 family, over the session and the family's wire functions
// (record.h, write_frames.h).
class Driver final : public device::Driver {
  public:
    device::Family family() const override { return device::Family::Kel20; }

    // "R_A_F_j_C", acknowledged; nothing when the exchange failed.
    std::optional<std::string> readIdentification(device::Session& session) override;

    // The configuration read for what lblVersion shows (without "_U" while it is empty),
    // acknowledged; nothing when the exchange failed.
    std::optional<std::string> readConfiguration(device::Session& session,
                                                 std::string_view versionLabel);

    // The two write frames in their order, then the pause before the re-read. False at the first
    // that failed: an error reply, no reply at all, or the reader emptied meanwhile; nothing
    // further is sent then.
    bool write(device::Session& session, std::string_view settingsFrame,
               std::string_view chirpFrame);

    // "W_D0", then the dose read back ("R_D"), acknowledged; nothing when a step failed. A
    // confirmation of neither part sends nothing and reads nothing back.
    std::optional<std::string> resetDose(device::Session& session,
                                         const device::DoseReset& what) override;

    bool calibrate(device::Session& session, std::string_view code) override;

  private:
    std::optional<std::string> read(device::Session& session, std::string_view command);
};

}  // namespace kel20
