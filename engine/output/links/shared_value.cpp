#include "engine/output/links/shared_value.h"

#include <atomic>

#include "platform/links/shared_memory.h"

namespace kep {
namespace {

/// Peers write the four bytes as one 32-bit integer; an aligned atomic access never
/// shows half of an old and half of a new value.
class MappedValue : public SharedValue {
public:
    explicit MappedValue(SharedMemory memory) : m_memory{std::move(memory)} {}

    std::int32_t Read() const override {
        return std::atomic_ref{Value()}.load(std::memory_order_acquire);
    }
    void Write(std::int32_t value) override {
        std::atomic_ref{Value()}.store(value, std::memory_order_release);
    }

private:
    std::int32_t& Value() const {
        return *reinterpret_cast<std::int32_t*>(m_memory.Bytes().data());
    }

    SharedMemory m_memory;
};

std::unique_ptr<SharedValue> Wrap(std::optional<SharedMemory> memory) {
    if (!memory)
        return nullptr;
    return std::make_unique<MappedValue>(std::move(*memory));
}

}  // namespace

std::unique_ptr<SharedValue> SharedValue::OpenExisting(std::string_view name) {
    return Wrap(SharedMemory::OpenExisting(name, sizeof(std::int32_t)));
}

std::unique_ptr<SharedValue> SharedValue::OpenOrCreate(std::string_view name) {
    return Wrap(SharedMemory::OpenOrCreate(name, sizeof(std::int32_t)));
}

}  // namespace kep
