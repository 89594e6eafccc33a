#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/controls.h"
#include "core/window.h"

namespace core::testing {

// The status line `name` of a window.
inline Notice& NoticeNamed(Window& window, const std::string& name) {
    auto* n = dynamic_cast<Notice*>(window.find(name));
    EXPECT_NE(n, nullptr) << name;
    return *n;
}

// Every caption the status line takes from now on, "" when it goes away, into `captions`.
inline void LogCaptions(Notice& notice, std::vector<std::string>& captions) {
    notice.setObserver([&notice, &captions] {
        if (captions.empty() || captions.back() != notice.caption())
            captions.push_back(notice.caption());
    });
}

}  // namespace core::testing
