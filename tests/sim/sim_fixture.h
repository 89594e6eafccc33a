#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/clock.h"
#include "link/frame.h"
#include "sim/reader.h"
#include "sim/sim_port.h"

namespace sim::testing {

// A reader on a virtual clock and one open port onto it, as the program holds it.
class SimTest : public ::testing::Test {
  protected:
    SimTest() : reader(std::make_shared<Reader>(clock, Timing::Instant())), port(reader) {
        port.setDevice("sim");
        EXPECT_TRUE(port.open().ok);
    }

    // One line as the program reads it: characters up to the carriage return, which must come
    // within `timeout` seconds; std::nullopt when it does not.
    std::optional<std::string> line(double timeout = 2.0) {
        std::string buffer;
        const double start = clock.now();
        while (true) {
            const double left = timeout - (clock.now() - start);
            if (left <= 0)
                return std::nullopt;
            if (port.bytesAvailable() <= 0) {
                port.waitForInput(left);
                continue;
            }
            const int c = port.readChar();
            if (c == '\r')
                return buffer;
            buffer += static_cast<char>(c);
        }
    }

    // Writes `text` and a carriage return and reads the answer line.
    std::optional<std::string> exchange(std::string_view text, double timeout = 2.0) {
        port.write(std::string(text) + "\r");
        return line(timeout);
    }

    // Frames `command`, exchanges it and returns the reply as the program takes it: checksum
    // removed from "#" replies, "%" lines as they are. Fails the test on a rejected line.
    std::string command(std::string_view command) {
        const std::optional<std::string> l = exchange(comm::Frame(command));
        if (!l) {
            ADD_FAILURE() << "no reply to " << command;
            return {};
        }
        std::string reply;
        EXPECT_EQ(comm::CheckReplyLine(*l, reply), comm::ReplyCheck::Accepted) << *l;
        return reply;
    }

    core::VirtualClock clock;
    std::shared_ptr<Reader> reader;
    SimPort port;
};

// The field after the first occurrence of `tag` ("_R", "_M1"), `length` characters long or up
// to the end of the reply; empty when the tag is missing.
inline std::string Field(const std::string& reply, std::string_view tag,
                         std::size_t length = std::string::npos) {
    const std::size_t p = reply.find(tag);
    if (p == std::string::npos)
        return {};
    return reply.substr(p + tag.size(), length);
}

}  // namespace sim::testing
