// The card's kernel driver, and what is sent to it.
#pragma once

#include <cstdint>
#include <memory>

#include "capture/vgagrab/vga_grab.h"

namespace kep::vga {

enum class Request : std::uint32_t {
    ProgramRegisters = 0x22E000,  ///< a list of Register, ended by zeros
    StartCapture = 0x22E004,      ///< a CaptureRecord
    StopCapture = 0x22E008,
    WriteRegister = 0x22E00C,  ///< a Register
    ReadRegister = 0x22E010,
    MeasureTiming = 0x22E01C,  ///< a Timing
    Identify = 0x22E020,       ///< kChallenge, answered in place
};

struct Register {
    std::uint16_t number;
    std::uint16_t value;
};

struct Timing {
    std::uint32_t linePeriod;  ///< in 10 ns
    std::uint32_t lines;
};

struct Geometry {
    std::int32_t interlace = 0;
    std::int32_t bits = 32;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t operationMode = 1;
    std::int32_t xOffset = 0;
    std::int32_t lineTotal = 0;
    std::int32_t yOffset = 0;
    std::int32_t upDown = 0;
};

/// The driver writes frames by turns into two slots, which begin two pixels into the buffer.
struct CaptureRecord {
    std::intptr_t frameEvent;  ///< an eventfd, to which it adds 1 for every frame
    std::uint8_t* buffer;
    std::int32_t bufferSize;
    Geometry geometry;
};

inline constexpr std::uint32_t kChallenge = 0x5A3C;
inline constexpr std::uint32_t kAnswersOf9030[] = {kChallenge ^ 0xFFFF, kChallenge << 16};
inline constexpr std::uint32_t kAnswersOf9040[] = {~kChallenge, kChallenge << 8,
                                                   kChallenge * 0x10001};

class Driver {
public:
    virtual ~Driver() = default;
    /// `data` is read and answered in place.
    virtual bool Control(Request request, void* data) = 0;
};

/// Null when the driver's card is not recognised.
std::unique_ptr<CVgaGrabDevice> MakeCard(std::unique_ptr<Driver> driver);

}  // namespace kep::vga
