// A few bytes of named memory that programs of the same user on this computer share. A name
// such as "ShareIn" is the object "/ShareIn"; only its owner can read or write it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kep {

class SharedMemory {
public:
    /// One that another program has made, of at least `size` bytes. Nothing when there is none,
    /// it is smaller, or it belongs to another user.
    static std::optional<SharedMemory> OpenExisting(std::string_view name, std::size_t size);
    /// Opens the one of that name, or makes it zero-filled. What this one made goes again when it
    /// is closed, so that a peer finds no value that nobody keeps.
    static std::optional<SharedMemory> OpenOrCreate(std::string_view name, std::size_t size);

    SharedMemory(SharedMemory&& other) noexcept;
    SharedMemory& operator=(SharedMemory other) noexcept;
    ~SharedMemory();

    std::span<std::byte> Bytes() const { return {static_cast<std::byte*>(m_address), m_size}; }

private:
    SharedMemory(void* address, std::size_t size, std::string madeName);

    void* m_address = nullptr;
    std::size_t m_size = 0;
    std::string m_madeName;  ///< Empty unless this one made it.
};

/// The object's name: "/" and the name, with any further "/" as "_".
std::string SharedMemoryName(std::string_view name);

}  // namespace kep
