#include "engine/devices/card_ports.h"

#include "platform/io/io_ports.h"

namespace kep {
namespace {

class ProcessorPorts : public CardPorts {
public:
    std::optional<std::uint8_t> Read(int address) override { return m_ports.Read(address); }
    bool Write(int address, std::uint8_t byte) override { return m_ports.Write(address, byte); }

private:
    IoPorts m_ports;
};

}  // namespace

std::unique_ptr<CardPorts> OpenProcessorPorts() {
    return std::make_unique<ProcessorPorts>();
}

}  // namespace kep
