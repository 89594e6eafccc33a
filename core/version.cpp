/*
 * Returns the build's version string from the TKV_VERSION definition.
 */
#include "core/version.h"

namespace core {

std::string_view BuildVersion() {
    return TKV_VERSION;
}

}  // namespace core
