#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/driver.h"
#include "device/session.h"
#include "kel2030/write_frames.h"

namespace kel2030 {

// What the write takes from the window before its first command.
struct IdentityAndSettings {
    std::optional<std::string> serial;  // only while the serial number is unlocked
    std::string id;
    std::string work;
    std::string memo;
    Settings settings;
};

// What the write takes from the window once the settings are sent.
struct AlarmsAndStatus {
    std::string alarm1;  // txtAl(0)
    std::string alarm2;  // txtAl(1), emptied by the window in Stand Alone mode
    std::string doseRate;
    std::string timer;  // hhh:mm:ss
    int state = -1;     // 0 OFF, 1..3 IN1..IN3, -1 none selected
};

// The conversations of the KEL-20/30 (KEL-22/32) family, over the session and the family's wire
// functions (record.h, write_frames.h).
class Driver final : public device::Driver {
  public:
    device::Family family() const override { return device::Family::Kel2030; }

    // "R_R_A_F_j_C", acknowledged.
    std::optional<std::string> readIdentification(device::Session& session) override;

    // The full read: the four read commands, each reply acknowledged and handed to `decode`
    // before the next is sent (`last` for the fourth). False at the first that failed.
    using Decode = std::function<void(const std::string& reply, bool last)>;
    bool readRecord(device::Session& session, const Decode& decode);

    // The write commands in their order; every command is sent even when one before it failed,
    // and each failure (an empty reply included) is handed to `commandFailed`. `alarms` is asked
    // after the settings command has gone (the window empties the second alarm and warns there).
    // Ends with the pause before the re-read. The commands as sent, in their order.
    std::vector<std::string> write(device::Session& session, const IdentityAndSettings& first,
                                   const std::function<AlarmsAndStatus()>& alarms,
                                   const std::function<void()>& commandFailed);

    // The reset command (only when something is to be reset), then "R_D_P_Q_G".
    std::optional<std::string> resetDose(device::Session& session,
                                         const device::DoseReset& what) override;

    bool calibrate(device::Session& session, std::string_view code) override;
};

}  // namespace kel2030
