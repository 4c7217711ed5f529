/*
 * Prints by explicit length, since a string_view need not end in a zero byte.
 */
#include "platform/log.h"

#include <cstdio>

namespace kep {

void Log(std::string_view line) {
    std::fprintf(stderr, "kep: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace kep
