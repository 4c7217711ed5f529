// The I/O port space that a parallel I/O card is wired into, a byte at a time. The real one needs
// the right to raw I/O; a test puts a fake in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace kep {

class CardPorts {
public:
    virtual ~CardPorts() = default;

    /// Nothing when the port cannot be read.
    virtual std::optional<std::uint8_t> Read(int address) = 0;
    virtual bool Write(int address, std::uint8_t byte) = 0;
};

/// The processor's own ports.
std::unique_ptr<CardPorts> OpenProcessorPorts();

}  // namespace kep
