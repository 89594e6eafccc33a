/*
 * Runs each KEL-20 exchange on a session. The exchanges are: a read that is acknowledged only when
 * its reply is usable, a two-frame write followed by a settling pause, a dose reset with
 * read-back, and a calibration command. Each step reports progress to the session before it sends,
 * and a failure ends the exchange at once with nothing or false.
 */
#include "kel20/driver.h"

#include "kel20/record.h"
#include "kel20/write_frames.h"

namespace kel20 {

namespace {

constexpr double kWriteSettle = 0.2;  // s between the last write and the re-read

// A read failed when the exchange did, or its reply is an error reply or blank.
bool ReadFailed(const device::Exchanged& e) {
    // An empty reply, a reply of only blanks, or a reply starting with '%' counts as failed. The
    // blank test comes first, so front() is never taken on an empty reply.
    return !e.ok || e.reply.find_first_not_of(' ') == std::string::npos || e.reply.front() == '%';
}

}  // namespace

std::optional<std::string> Driver::read(device::Session& session, std::string_view command) {
    device::Exchanged e = session.SendCommand(command);
    if (ReadFailed(e))
        return std::nullopt;
    // Only a usable reply is acknowledged.
    session.acknowledge();
    return std::move(e.reply);
}

std::optional<std::string> Driver::readIdentification(device::Session& session) {
    return read(session, kIdentityRead);
}

std::optional<std::string> Driver::readConfiguration(device::Session& session,
                                                     std::string_view versionLabel) {
    session.progress(device::Activity::Reading, 1, 1);
    return read(session, ConfigReadCommand(versionLabel));
}

bool Driver::write(device::Session& session, std::string_view settingsFrame,
                   std::string_view chirpFrame) {
    int step = 0;
    // The settings frame goes first and the chirp frame second, so progress reads 1 of 2, then 2
    // of 2.
    for (std::string_view frame : {settingsFrame, chirpFrame}) {
        session.progress(device::Activity::Writing, ++step, 2);
        // the removal poll puts "?" into CmdString when the reader was emptied during the
        // exchange
        if (!session.command(frame) || session.state().CmdString == "?")
            return false;
    }
    // The pause happens only after both frames succeeded, before the caller reads back.
    session.WaitSeconds(kWriteSettle);
    return true;
}

std::optional<std::string> Driver::resetDose(device::Session& session,
                                             const device::DoseReset& what) {
    if (!what.dose)
        return std::nullopt;
    session.progress(device::Activity::ResettingDose);
    if (!session.command(kResetDoseCommand))
        return std::nullopt;
    // Runs only after the reset command succeeded, so the returned reply is the dose as the device
    // holds it after the reset.
    const device::Exchanged e = session.SendCommand(kDoseRead);
    if (e.failed())
        return std::nullopt;
    session.acknowledge();
    return e.reply;
}

bool Driver::calibrate(device::Session& session, std::string_view code) {
    session.progress(device::Activity::Calibrating);
    // The code is appended as given, so "07" sends "W_C07".
    return session.command("W_C" + std::string(code));
}

}  // namespace kel20
