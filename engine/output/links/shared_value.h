// A 32-bit signed value at the start of a piece of named memory that programs on this computer
// share. Only the user's own programs can open it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kep {

class SharedValue {
public:
    /// One that another program has made; null when there is none or it cannot be mapped.
    static std::unique_ptr<SharedValue> OpenExisting(std::string_view name);
    /// Makes one of four bytes, or opens the one of that name; null when that fails.
    static std::unique_ptr<SharedValue> OpenOrCreate(std::string_view name);

    virtual ~SharedValue() = default;
    virtual std::int32_t Read() const = 0;
    virtual void Write(std::int32_t value) = 0;
};

}  // namespace kep
