#include "platform/io/shared_library.h"

#include <dlfcn.h>
#include <fmt/format.h>

namespace kep {

SharedLibrary::SharedLibrary(std::string_view name) {
    const std::string file = fmt::format("lib{}.so", name.substr(0, name.find('.')));
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
        m_handle = {handle, dlclose};
}

void* SharedLibrary::Address(const std::string& name) const {
    return m_handle ? dlsym(m_handle.get(), name.c_str()) : nullptr;
}

}  // namespace kep
