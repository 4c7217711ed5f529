// The digital input and output lines of an 8255-type parallel I/O card: its three ports, which of
// them are inputs, and the lines built from that. The lines are kept in "port.pst".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/devices/card_ports.h"
#include "platform/archive/archive.h"

namespace kep {

/// One line: a bit of port A, B or C.
struct CPort {
    static constexpr ArchiveClass kArchiveClass{"CPort", 1};

    enum Direction : std::uint16_t { kInput = 0, kOutput = 1 };

    std::string m_strName;
    std::string m_strLabel;
    std::uint16_t m_wPort = 0;  ///< 0 A, 1 B, 2 C: the offset from the base address
    std::uint16_t m_wBit = 0;
    std::uint16_t m_wDirection = kInput;

    void Serialize(Archive& ar) { ar(m_strName, m_strLabel, m_wPort, m_wBit, m_wDirection); }
};

enum class CardType : std::uint16_t { Card8255 = 0, Simulated = 1 };

class CDigitalIO {
public:
    static constexpr std::uint16_t kDefaultAddress = 0x300;
    /// Direction entries: port A, port B, port C bits 0 to 3, port C bits 4 to 7, and six spare.
    static constexpr int kDirectionCount = 10;

    CDigitalIO();
    /// A real card that was in use is left with every port at 0.
    ~CDigitalIO();
    CDigitalIO(const CDigitalIO&) = delete;
    CDigitalIO& operator=(const CDigitalIO&) = delete;

    /// Until one is given, the processor's ports are opened when the card first needs them.
    void SetPorts(std::unique_ptr<CardPorts> ports) { m_ports = std::move(ports); }

    std::uint16_t IfEnabled() const { return m_card.enabled; }
    void Enable(std::uint16_t enabled) { m_card.enabled = enabled; }
    std::uint16_t GetAddress() const { return m_card.address; }
    void SetAddress(std::uint16_t address) { m_card.address = address; }
    std::uint16_t GetType() const { return m_card.type; }
    void SetType(std::uint16_t type) { m_card.type = type; }
    /// Entries outside the ten read 0 and are not written.
    std::uint16_t GetIODir(int n) const;
    void SetIODir(int n, std::uint16_t direction);

    void Clear();
    /// Rebuilds the lines of a real card from the directions; a simulated card gets none.
    void Generate();
    /// Mode 1 appends eight simulated inputs and outputs and enables them. Any other mode programs
    /// an enabled card: every port in mode 0, each one an input or an output as its entry says.
    int Init(int mode);

    int GetInputCount() const { return static_cast<int>(m_card.inputs.size()); }
    int GetOutputCount() const { return static_cast<int>(m_card.outputs.size()); }
    /// Null outside the list.
    CPort* GetInput(int n);
    CPort* GetOutput(int n);
    /// 0 for a disabled or simulated card and a line that does not exist.
    int ReadInput(int n);
    /// Changes one bit of the port, keeping the others as the port reads back.
    void WriteOutput(int n, int value);

    /// "port.pst" in the folder. A missing, empty or damaged file changes nothing and gives false.
    bool Open(const std::filesystem::path& folder);
    bool Save(const std::filesystem::path& folder);

    /// The 8255's mode control word for the directions.
    std::uint8_t ControlWord() const;

private:
    /// What "port.pst" holds.
    struct Card {
        std::uint16_t enabled = 0;
        std::uint16_t type = 0;
        std::uint16_t address = kDefaultAddress;
        std::array<std::uint16_t, kDirectionCount> directions{0, 1, 1, 1};
        std::vector<CPort> inputs;
        std::vector<CPort> outputs;

        void Serialize(Archive& ar);
    };

    bool IsRealCard() const { return m_card.enabled && m_card.type == 0; }
    CardPorts& Ports();
    void AddLines(char port, std::uint16_t offset, int firstBit, int lastBit,
                  std::uint16_t direction);

    Card m_card;
    std::unique_ptr<CardPorts> m_ports;
};

}  // namespace kep
