/*
 * Builds serial port names by counting from one, so a count below one gives none.
 */
#include "app/setup/system/setup_page.h"

#include <string>
#include <vector>

namespace kep {

form::Entries SerialPorts(int count) {
    std::vector<std::string> ports;
    for (int n = 1; n <= count; ++n)
        ports.push_back("COM" + std::to_string(n));
    return ports;
}

}  // namespace kep
