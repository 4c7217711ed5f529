// A libFuzzer target for the family named by KEP_FUZZ_FAMILY.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/entries/families.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kep::fuzz::Family* const family = [] {
        const kep::fuzz::Family* named = kep::fuzz::FamilyNamed(KEP_FUZZ_FAMILY);
        if (!named)
            std::abort();
        return named;
    }();
    family->read({data, size});
    return 0;
}
