#include "engine/devices/digital_io.h"

#include <fmt/format.h>

#include "engine/core/lists/indexing.h"
#include "platform/archive/archive_file.h"
#include "platform/files/paths.h"

#include <system_error>

namespace kep {
namespace {

constexpr std::string_view kPortFile = "port.pst";
constexpr int kControlRegister = 3;

enum DirectionEntry { kPortA = 0, kPortB = 1, kPortCLow = 2, kPortCHigh = 3 };

CPort LineOf(std::string name, std::uint16_t port, int bit, std::uint16_t direction) {
    return {.m_strName = name,
            .m_strLabel = name,
            .m_wPort = port,
            .m_wBit = static_cast<std::uint16_t>(bit),
            .m_wDirection = direction};
}

}  // namespace

void CDigitalIO::Card::Serialize(Archive& ar) {
    ar(enabled, type, address, directions);
    ar.Objects(inputs);
    ar.Objects(outputs);
}

CDigitalIO::CDigitalIO() = default;

CDigitalIO::~CDigitalIO() {
    if (!IsRealCard())
        return;
    for (int offset = 0; offset < kControlRegister; ++offset)
        Ports().Write(m_card.address + offset, 0);
}

std::uint16_t CDigitalIO::GetIODir(int n) const {
    return ValueAt(m_card.directions, n);
}

void CDigitalIO::SetIODir(int n, std::uint16_t direction) {
    if (auto* entry = ElementAt(m_card.directions, n))
        *entry = direction;
}

void CDigitalIO::Clear() {
    m_card.inputs.clear();
    m_card.outputs.clear();
}

void CDigitalIO::AddLines(char port, std::uint16_t offset, int firstBit, int lastBit,
                          std::uint16_t direction) {
    auto& lines = direction == 0 ? m_card.inputs : m_card.outputs;
    for (int bit = firstBit; bit <= lastBit; ++bit)
        lines.push_back(LineOf(fmt::format("Port{}-{}", port, bit), offset, bit, direction));
}

void CDigitalIO::Generate() {
    Clear();
    if (m_card.type != 0)
        return;
    const auto& directions = m_card.directions;
    AddLines('A', 0, 0, 7, directions[kPortA]);
    AddLines('B', 1, 0, 7, directions[kPortB]);
    AddLines('C', 2, 0, 3, directions[kPortCLow]);
    AddLines('C', 2, 4, 7, directions[kPortCHigh]);
}

std::uint8_t CDigitalIO::ControlWord() const {
    constexpr std::uint8_t kModeSet = 0x80;
    const auto& directions = m_card.directions;
    for (int entry = kPortA; entry <= kPortCHigh; ++entry) {
        if (directions[entry] > 1)
            return kModeSet;
    }
    std::uint8_t word = kModeSet;
    if (directions[kPortA] == 0)
        word |= 0x10;
    if (directions[kPortB] == 0)
        word |= 0x02;
    if (directions[kPortCLow] == 0)
        word |= 0x01;
    if (directions[kPortCHigh] == 0)
        word |= 0x08;
    return word;
}

int CDigitalIO::Init(int mode) {
    constexpr int kSimulation = 1;
    if (mode == kSimulation) {
        for (int bit = 0; bit < 8; ++bit) {
            m_card.inputs.push_back(LineOf(fmt::format("IN{}", bit), 0, bit, CPort::kInput));
            m_card.outputs.push_back(LineOf(fmt::format("OUT{}", bit), 0, bit, CPort::kInput));
        }
        m_card.enabled = 1;
        m_card.type = static_cast<std::uint16_t>(CardType::Simulated);
        return 1;
    }
    if (!m_card.enabled)
        return 1;
    CardPorts& ports = Ports();
    ports.Write(m_card.address + kControlRegister, ControlWord());
    for (int offset = 0; offset < kControlRegister; ++offset)
        ports.Write(m_card.address + offset, 0);
    return 1;
}

CPort* CDigitalIO::GetInput(int n) {
    return ElementAt(m_card.inputs, n);
}

CPort* CDigitalIO::GetOutput(int n) {
    return ElementAt(m_card.outputs, n);
}

int CDigitalIO::ReadInput(int n) {
    const CPort* line = GetInput(n);
    if (!IsRealCard() || !line)
        return 0;
    const auto byte = Ports().Read(m_card.address + line->m_wPort);
    return byte && (*byte >> line->m_wBit & 1) ? 1 : 0;
}

void CDigitalIO::WriteOutput(int n, int value) {
    const CPort* line = GetOutput(n);
    if (!IsRealCard() || !line)
        return;
    const int address = m_card.address + line->m_wPort;
    const auto byte = Ports().Read(address);
    if (!byte)
        return;
    const auto bit = static_cast<std::uint8_t>(1U << (line->m_wBit & 7));
    Ports().Write(address, value > 0 ? *byte | bit : *byte & ~bit);
}

bool CDigitalIO::Open(const std::filesystem::path& folder) {
    const std::filesystem::path file = RealPath(kPortFile, folder);
    std::error_code error;
    if (std::filesystem::file_size(file, error) == 0 || error)
        return false;
    return LoadRecord(file, m_card) == LoadResult::Loaded;
}

bool CDigitalIO::Save(const std::filesystem::path& folder) {
    return SaveRecord(RealPath(kPortFile, folder), m_card);
}

CardPorts& CDigitalIO::Ports() {
    if (!m_ports)
        m_ports = OpenProcessorPorts();
    return *m_ports;
}

}  // namespace kep
