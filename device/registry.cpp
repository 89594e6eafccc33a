/*
 * Maps each family to its driver and window factory; open shows the registered window, and a
 * family with no entry or an empty factory goes to the fallback, if one is set.
 */
#include "device/registry.h"

namespace device {

void Registry::add(Family family, Driver* driver, WindowFactory window) {
    entries_[family] = {driver, std::move(window)};
}

Driver* Registry::driver(Family family) const {
    const auto it = entries_.find(family);
    return it == entries_.end() ? nullptr : it->second.driver;
}

void Registry::open(Family family) const {
    const auto it = entries_.find(family);
    if (it != entries_.end() && it->second.window) {
        it->second.window().show(false);
        return;
    }
    if (fallback_)
        fallback_(family);
}

}  // namespace device
