#include "platform/links/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/io/descriptor.h"

namespace kep {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

/// Another user's object could feed us values.
bool IsOurs(const Descriptor& file, struct stat& status) {
    return fstat(file.Get(), &status) == 0 && status.st_uid == geteuid();
}

void* Map(const Descriptor& file, std::size_t size) {
    void* address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file.Get(), 0);
    return address == MAP_FAILED ? nullptr : address;
}

}  // namespace

std::string SharedMemoryName(std::string_view name) {
    std::string object = "/" + std::string{name};
    std::replace(object.begin() + 1, object.end(), '/', '_');
    return object;
}

std::optional<SharedMemory> SharedMemory::OpenExisting(std::string_view name, std::size_t size) {
    const std::string object = SharedMemoryName(name);
    const Descriptor file{shm_open(object.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0)};
    struct stat status {};
    if (name.empty() || size == 0 || !file || !IsOurs(file, status) ||
        status.st_size < static_cast<off_t>(size))
        return std::nullopt;
    void* address = Map(file, size);
    if (!address)
        return std::nullopt;
    return SharedMemory{address, size, {}};
}

std::optional<SharedMemory> SharedMemory::OpenOrCreate(std::string_view name, std::size_t size) {
    if (name.empty() || size == 0)
        return std::nullopt;
    const std::string object = SharedMemoryName(name);
    std::string made;
    Descriptor file{shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly)};
    if (file)
        made = object;
    else
        file = Descriptor{shm_open(object.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0)};

    struct stat status {};
    const bool usable = file && IsOurs(file, status) &&
                        (status.st_size >= static_cast<off_t>(size) ||
                         ftruncate(file.Get(), static_cast<off_t>(size)) == 0);
    void* address = usable ? Map(file, size) : nullptr;
    if (!address) {
        if (!made.empty())
            shm_unlink(made.c_str());
        return std::nullopt;
    }
    return SharedMemory{address, size, std::move(made)};
}

SharedMemory::SharedMemory(void* address, std::size_t size, std::string madeName)
    : m_address{address}, m_size{size}, m_madeName{std::move(madeName)} {}

SharedMemory::SharedMemory(SharedMemory&& other) noexcept
    : m_address{std::exchange(other.m_address, nullptr)},
      m_size{std::exchange(other.m_size, 0)},
      m_madeName{std::move(other.m_madeName)} {
    other.m_madeName.clear();
}

SharedMemory& SharedMemory::operator=(SharedMemory other) noexcept {
    std::swap(m_address, other.m_address);
    std::swap(m_size, other.m_size);
    std::swap(m_madeName, other.m_madeName);
    return *this;
}

SharedMemory::~SharedMemory() {
    if (m_address)
        munmap(m_address, m_size);
    if (!m_madeName.empty())
        shm_unlink(m_madeName.c_str());
}

}  // namespace kep
