/*
 * Drives the reader's conversations through a `Session`, reporting each step with
 * `session.progress`. The full read sends every `kFullRead` command in turn and passes each reply
 * to a decode callback. The write sends eight or nine commands and returns them. The dose reset
 * sends an optional reset command and then reads back. Calibration is one command built from a
 * code.
 */
#include "kel2030/driver.h"

#include "kel2030/record.h"

namespace kel2030 {

namespace {
constexpr double kWriteSettle = 0.2;  // s between the last write and the re-read
}  // namespace

std::optional<std::string> Driver::readIdentification(device::Session& session) {
    return session.read(kIdentityRead);
}

bool Driver::readRecord(device::Session& session, const Decode& decode) {
    for (size_t i = 0; i < kFullRead.size(); ++i) {
        session.progress(device::Activity::Reading, static_cast<int>(i) + 1,
                         static_cast<int>(kFullRead.size()));
        const std::optional<std::string> reply = session.read(kFullRead[i]);
        // The first failed read ends the loop; replies already decoded stay shown.
        if (!reply)
            return false;
        // Only the last reply gets true; with four commands that is i = 3.
        decode(*reply, i + 1 == kFullRead.size());
    }
    return true;
}

std::vector<std::string> Driver::write(device::Session& session, const IdentityAndSettings& first,
                                       const std::function<AlarmsAndStatus()>& alarms,
                                       const std::function<void()>& commandFailed) {
    // A serial number adds one command, so the progress total is 9, otherwise 8.
    const int steps = first.serial ? 9 : 8;
    std::vector<std::string> sent;
    auto send = [&](const std::string& command) {
        sent.push_back(command);
        session.progress(device::Activity::Writing, static_cast<int>(sent.size()), steps);
        // A failed command only triggers `commandFailed`; the rest are still sent and stay in
        // `sent`.
        if (!session.command(command))
            commandFailed();
    };
    if (first.serial)
        send(SerialCommand(*first.serial));
    send(IdCommand(first.id));
    send(WorkCommand(first.work));
    send(MemoCommand(first.memo));
    send(SettingsCommand(first.settings));

    // The alarm values are fetched only after the identity and settings commands have gone out.
    const AlarmsAndStatus rest = alarms();
    send(AlarmCommand(rest.alarm1, rest.alarm2).command);
    send(DoseRateCommand(rest.doseRate));
    send(TimerCommand(rest.timer));
    send(StatusCommand(rest.state));
    session.WaitSeconds(kWriteSettle);
    return sent;
}

std::optional<std::string> Driver::resetDose(device::Session& session,
                                             const device::DoseReset& what) {
    const std::string reset = ResetCommand(what.dose, what.serviceCounter);
    // both questions cancelled: only the read-back
    session.progress(reset.empty() ? device::Activity::Reading : device::Activity::ResettingDose);
    // An empty reset command skips straight to the read-back; a failed reset returns nothing
    // without reading back.
    if (!reset.empty() && !session.command(reset))
        return std::nullopt;
    return session.read(kResetReadBack);
}

bool Driver::calibrate(device::Session& session, std::string_view code) {
    session.progress(device::Activity::Calibrating);
    return session.command("W_C" + std::string(code));
}

}  // namespace kel2030
