#pragma once

#include <functional>
#include <map>

#include "core/window.h"
#include "device/driver.h"
#include "device/family.h"

namespace device {

// Which driver and which window serve each family. INSERT DOSIMETER and a window that finds
// a dosimeter of another family ask here; adding a family is a driver, a window and one add().
class Registry {
  public:
    // Gives the family's window, made or kept by whoever registered it.
    using WindowFactory = std::function<core::Window&()>;

    void add(Family family, Driver* driver, WindowFactory window);

    // The family's driver; null while the family has none.
    Driver* driver(Family family) const;

    // Shows the family's window. A family without a window of its own goes to the fallback
    // (the shell's plain window that names the family).
    void open(Family family) const;
    void setFallback(std::function<void(Family)> fallback) { fallback_ = std::move(fallback); }

  private:
    struct Entry {
        Driver* driver = nullptr;
        WindowFactory window;
    };
    std::map<Family, Entry> entries_;
    std::function<void(Family)> fallback_;
};

}  // namespace device
