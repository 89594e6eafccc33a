#pragma once

#include <istream>
#include <ostream>

#include "link/link.h"

namespace term {

// One exchange per input line; "&", "?" and "!" go out as they stand, any other line as a
// command frame. Prints "> " and what was sent, then "< " and the reply, or "! " and why the
// exchange failed. Returns the exit status: 0 when every line got its reply (an "!", which
// awaits none, counts when it was sent), else 1.
int Run(comm::Link& link, std::istream& in, std::ostream& out);

}  // namespace term
