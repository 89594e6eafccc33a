#pragma once

#include "device/session.h"
#include "tests/link/link_fixture.h"

namespace device::testing {

// The session over a link on a scripted port, opened with the reader ready, in virtual time.
class SessionTest : public comm::testing::LinkFixture {
  protected:
    Session session{host, state, link};
};

}  // namespace device::testing
