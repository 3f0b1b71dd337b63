#include "ConfigFields.h"

namespace orvane {

ConfigValues ConfigValues::StartupValues() {
    ConfigValues result;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        result.values[i] = kFields[i].startupText;
    return result;
}

} // namespace orvane
