// A driver library that is loaded by name, and may well be missing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kep {

class SharedLibrary {
public:
    SharedLibrary() = default;
    /// "GRABBER0" and "GRABBER0.DLL" both stand for libGRABBER0.so, wherever the loader looks.
    explicit SharedLibrary(std::string_view name);

    explicit operator bool() const { return m_handle != nullptr; }

    /// Sets `function`, to null when it is missing, and says whether it was found.
    template <class Function>
    bool Find(const std::string& name, Function*& function) const {
        function = reinterpret_cast<Function*>(Address(name));
        return function != nullptr;
    }

private:
    void* Address(const std::string& name) const;

    std::shared_ptr<void> m_handle;
};

}  // namespace kep
