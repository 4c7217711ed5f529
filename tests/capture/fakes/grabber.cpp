// A frame grabber's driver. Its picture is black but for a red pixel in the top row, column 5.
#include <cstdint>
#include <cstring>

#define JOIN(prefix, name) prefix##name
#define NAMED(prefix, name) extern "C" short JOIN(prefix, name)
#define ENTRY(name) NAMED(PREFIX, name)

namespace {

struct Memory {
    std::uint8_t* address;
    std::uint32_t size;
};

std::uint16_t g_parameters[23] = {0, 0, 0, 322, 120};
std::uint8_t g_ownMemory[322 * 240 * 3];
std::uint8_t* g_memory = nullptr;
int g_bytesPerPixel = 4;

void Expose(std::uint8_t* frame) {
    frame[5 * g_bytesPerPixel + 2] = 255;
}

}  // namespace

ENTRY(Init)() {
    return 0;
}
ENTRY(Cleanup)() {
    g_memory = nullptr;
    return 0;
}
ENTRY(SetVideoConfig)() {
    return 0;
}
ENTRY(SetInputOffset)() {
    return 0;
}
ENTRY(SetVideoWindow)() {
    return 0;
}
ENTRY(WaitMS)() {
    return 0;
}
ENTRY(SetI2CReg)() {
    return 0;
}
ENTRY(CheckSwitch)() {
    return 0;
}
ENTRY(SetKeyMode)() {
    return 0;
}
ENTRY(SetMiscParm)() {
    return 0;
}

ENTRY(GetMiscParm)(int what, void* answer) {
    if (what == 41)
        *static_cast<std::uint16_t**>(answer) = g_parameters;
    else
        *static_cast<int*>(answer) = 1;
    return 0;
}

ENTRY(VideoOffscreen)(int, int, int bits, int) {
    g_bytesPerPixel = bits / 8;
    return 0;
}

ENTRY(VideoCaptureMem)(Memory* memory, int mode) {
    if (mode == 0x10000)
        memory->address = g_ownMemory;
    g_memory = mode == 0x40000 ? nullptr : memory->address;
    return 0;
}

ENTRY(VideoLive)(int on, int) {
    if (on && g_memory)
        Expose(g_memory);
    return 0;
}

ENTRY(CopyVGARect)(int, int, int width, int height, std::uint8_t* destination, int, int) {
    std::memset(destination, 0, width * height * g_bytesPerPixel);
    Expose(destination);
    return 0;
}
