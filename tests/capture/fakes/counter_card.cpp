// The counter card's driver, over registers that the test can reach.
#include <cstdint>
#include <cstring>

extern "C" {

unsigned char g_registers[48] = {0, 0, 0, 0xAA};
/// Each access in turn: its register, with 0x100 added for a write.
unsigned g_accesses[4096];
unsigned g_accessCount = 0;

static void Note(std::uintptr_t address, bool write) {
    g_accesses[g_accessCount++ % 4096] = static_cast<unsigned>(address) | (write ? 0x100 : 0);
}

std::intptr_t CH365mOpenDevice(std::uint32_t card, int, int) {
    return card == 0 ? 7 : -1;
}

void CH365mCloseDevice(std::uint32_t) {}

int CH365mReadIoByte(std::uint32_t, std::uintptr_t address, unsigned char* byte) {
    Note(address, false);
    *byte = g_registers[address];
    return 1;
}

int CH365mWriteIoByte(std::uint32_t, std::uintptr_t address, unsigned char byte) {
    Note(address, true);
    if (address == 7 || address == 11 || address == 15)
        std::memset(g_registers + address - 3, 0, 3);
    else
        g_registers[address] = byte;
    return 1;
}
}
