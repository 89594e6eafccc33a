// The registry: a family's driver and window, and the fallback for a family without a window.
#include "device/registry.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/fake_host.h"

namespace device {
namespace {

// A minimal Kel2030 driver whose operations all return failure. The registry test only compares
// its address.
struct StubDriver : Driver {
    Family family() const override { return Family::Kel2030; }
    std::optional<std::string> readIdentification(Session&) override { return std::nullopt; }
    std::optional<std::string> resetDose(Session&, const DoseReset&) override {
        return std::nullopt;
    }
    bool calibrate(Session&, std::string_view) override { return false; }
};

// driver() returns the pointer registered for a family and nullptr for any other family. open()
// shows the registered window, and for a family without a window it passes that family to the
// fallback.
TEST(Registry, OpensTheFamilysWindowOrHandsItToTheFallback) {
    core::FakeHost host;
    core::Window window(host, "frmConfig22", "KEL-20/30 Configuration", core::WindowKind::Child);
    StubDriver driver;
    Registry registry;
    std::vector<Family> fallback;
    registry.setFallback([&](Family f) { fallback.push_back(f); });
    // The factory returns the test's own window, so its shown() state can be checked after open().
    registry.add(Family::Kel2030, &driver, [&]() -> core::Window& { return window; });

    EXPECT_EQ(registry.driver(Family::Kel2030), &driver);
    EXPECT_EQ(registry.driver(Family::Kel20), nullptr);

    registry.open(Family::Kel2030);
    EXPECT_TRUE(window.shown());
    EXPECT_TRUE(fallback.empty());

    registry.open(Family::Kel20);
    EXPECT_EQ(fallback, std::vector<Family>{Family::Kel20});
}

}  // namespace
}  // namespace device
