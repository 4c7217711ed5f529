// Makes a fake driver library the one that its name stands for, for a scope.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kep {

inline std::shared_ptr<void> FakeDriver(const std::string& name) {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "fakes";
    return {dlopen((folder / ("lib" + name + ".so")).c_str(), RTLD_NOW), dlclose};
}

}  // namespace kep
