#include "capture/iocard/io_card.h"

#include <bit>
#include <cmath>
#include <map>
#include <utility>

#include "platform/io/shared_library.h"
#include "platform/text/numbers.h"

namespace {

// Registers. Each value lies lowest byte first, and each axis four registers after the one before.
constexpr uint32_t kStatus = 3;
constexpr uint32_t kCounters = 4;
constexpr uint32_t kControls = 7;
constexpr uint32_t kPresets = 16;
constexpr uint32_t kResolution = 28;
constexpr uint32_t kLastPositions = 32;
constexpr uint32_t kFactor = 44;
constexpr unsigned char kReady = 0xAA;

struct Driver {
    bool Load() {
        library = kep::SharedLibrary{"CH365DLL"};
        return library.Find("CH365mOpenDevice", open) && library.Find("CH365mCloseDevice", close) &&
               library.Find("CH365mReadIoByte", read) && library.Find("CH365mWriteIoByte", write);
    }

    kep::SharedLibrary library;
    std::intptr_t (*open)(uint32_t card, int memory,
                          int interrupt) = nullptr;  ///< -1 when it fails
    void (*close)(uint32_t card) = nullptr;
    int (*read)(uint32_t card, std::uintptr_t address, unsigned char* byte) = nullptr;
    int (*write)(uint32_t card, std::uintptr_t address, unsigned char byte) = nullptr;
    bool opened = false;
} g_driver;

std::map<std::pair<uint32_t, int>, uint32_t> g_recallOffsets;

/// Highest byte first.
uint32_t ReadBytes(uint32_t card, uint32_t address, int count) {
    uint32_t value = 0;
    while (count-- > 0) {
        unsigned char byte = 0;
        CIOM_ReadIoByte(card, address + count, &byte);
        value = value << 8 | byte;
    }
    return value;
}

/// Counts are added without sign, so that they wrap as the card's do.
class Axis {
public:
    Axis(uint32_t card, int axis)
        : m_card{card}, m_step(4 * axis), m_offset{g_recallOffsets[{card, axis}]} {}

    int32_t Counter() const {
        return static_cast<int32_t>(ReadBytes(m_card, kCounters + m_step, 3) << 8) >> 8;
    }
    void Clear() const { CIOM_WriteIoByte(m_card, kControls + m_step, 0); }
    void ScanReference() const { ReadBytes(m_card, kControls + m_step, 1); }

    int32_t Position() const { return Travel() + Read(kPresets); }
    void Preset(int32_t count) const { Write(kPresets, count - Travel()); }
    void PresetShown(float value) const {
        Preset(kep::Truncate(std::round(value / disp_resolution(m_card) / mul_factor(m_card))));
    }

    void Recall() {
        Clear();
        m_offset = Read(kLastPositions);
    }

    /// Dropping the preset too starts the scan first; keeping it starts the scan last.
    void Reference(bool keepPreset) {
        if (!keepPreset)
            ScanReference();
        m_offset = 0;
        if (!keepPreset)
            Write(kPresets, 0);
        Write(kLastPositions, 0);
        if (keepPreset)
            ScanReference();
    }

private:
    uint32_t Read(uint32_t first) const { return CIOM_ReadRam(m_card, first + m_step); }
    void Write(uint32_t first, uint32_t value) const {
        CIOM_WriteRam(m_card, first + m_step, value);
    }

    /// The position without the preset, which the card is to remember.
    uint32_t Travel() const {
        const uint32_t travel = Counter() + m_offset;
        Write(kLastPositions, travel);
        return travel;
    }

    uint32_t m_card;
    uint32_t m_step;
    uint32_t& m_offset;
};

}  // namespace

int CIOM_OpenDevice(uint32_t card) {
    g_driver.opened = g_driver.Load() && g_driver.open(card, 0, 0) != -1;
    return g_driver.opened;
}

void CIOM_CloseDevice(uint32_t card) {
    if (g_driver.opened)
        g_driver.close(card);
}

int CIOM_ReadIoByte(uint32_t card, uint32_t address, unsigned char* byte) {
    return g_driver.opened && g_driver.read(card, address, byte);
}

int CIOM_WriteIoByte(uint32_t card, uint32_t address, unsigned char byte) {
    return g_driver.opened && g_driver.write(card, address, byte);
}

int32_t CIOM_ReadRam(uint32_t card, uint32_t address) {
    return ReadBytes(card, address & 0xFF, 4);
}

void CIOM_WriteRam(uint32_t card, uint32_t address, int32_t value) {
    for (int byte = 3; byte >= 0; --byte)
        CIOM_WriteIoByte(card, (address & 0xFF) + byte, value >> 8 * byte);
}

int CardReady(uint32_t card) {
    return ReadBytes(card, kStatus, 1) == kReady;
}

void set_disp_resolution(uint32_t card, float resolution) {
    CIOM_WriteRam(card, kResolution, std::bit_cast<int32_t>(resolution));
}

float disp_resolution(uint32_t card) {
    return std::bit_cast<float>(CIOM_ReadRam(card, kResolution));
}

void set_mul_factor(uint32_t card, float factor) {
    CIOM_WriteRam(card, kFactor, std::bit_cast<int32_t>(factor));
}

float mul_factor(uint32_t card) {
    return std::bit_cast<float>(CIOM_ReadRam(card, kFactor));
}

float disp_cony(uint32_t card, int32_t count) {
    return std::round(static_cast<float>(count) * mul_factor(card)) * disp_resolution(card);
}

#define DEFINE_AXIS(A, axis)                              \
    int32_t CIOM_##A##ReadOut(uint32_t card) {            \
        return Axis(card, axis).Counter();                \
    }                                                     \
    void CIOM_##A##Clr(uint32_t card) {                   \
        Axis(card, axis).Clear();                         \
    }                                                     \
    void CIOM_##A##ScanAbs(uint32_t card) {               \
        Axis(card, axis).ScanReference();                 \
    }                                                     \
    int32_t A##Position(uint32_t card) {                  \
        return Axis(card, axis).Position();               \
    }                                                     \
    void A##Zero(uint32_t card) {                         \
        Axis(card, axis).Preset(0);                       \
    }                                                     \
    void A##MachinePreset(uint32_t card, int32_t count) { \
        Axis(card, axis).Preset(count);                   \
    }                                                     \
    void A##PositionRecall(uint32_t card) {               \
        Axis(card, axis).Recall();                        \
    }                                                     \
    void A##RefZero(uint32_t card) {                      \
        Axis(card, axis).Reference(false);                \
    }                                                     \
    void A##RefRecall(uint32_t card) {                    \
        Axis(card, axis).Reference(true);                 \
    }                                                     \
    float A##ReadOut(uint32_t card) {                     \
        return disp_cony(card, A##Position(card));        \
    }                                                     \
    void A##Preset(uint32_t card, float value) {          \
        Axis(card, axis).PresetShown(value);              \
    }

DEFINE_AXIS(X, 0)
DEFINE_AXIS(Y, 1)
DEFINE_AXIS(Z, 2)
