#include "capture/vgagrab/settings.h"

#include "platform/files/installation.h"

namespace kep::vga {
namespace {

Profile File() {
    return Profile{Installation::Current().SettingsFolder() / "VgaGrab.ini"};
}

void ForEachKey(Settings& s, auto key) {
    key("GRAB", "IMAGE_Interlace", s.interlace);
    key("GRAB", "IMAGE_YOffset", s.yOffset);
    key("GRAB", "IMAGE_XOffset", s.xOffset);
    key("GRAB", "IMAGE_LineTotal", s.lineTotal);
    key("GRAB", "IMAGE_YSize", s.height);
    key("GRAB", "IMAGE_XSize", s.width);
    key("GRAB", "IMAGE_UpDown", s.upDown);
    key("GRAB", "IMAGE_Bit", s.bits);
    key("GRAB", "IMAGE_BandWidth", s.bandwidth);
    key("GRAB", "IMAGE_VCOG", s.vcoGain);
    key("GRAB", "IMAGE_VCOR", s.vcoRange);
    key("DISPLAY", "DISP_TOP", s.displayTop);
    key("DISPLAY", "DISP_LEFT", s.displayLeft);
    key("DISPLAY", "DISP_HEIGHT", s.displayHeight);
    key("DISPLAY", "DISP_WIDTH", s.displayWidth);
    key("DISPLAY", "DISP_PRESENCE", s.displayEnabled);
    for (int i = 0; const char* name : {"ADJUST_R_LUM", "ADJUST_G_LUM", "ADJUST_B_LUM",
                                        "ADJUST_R_COARSE", "ADJUST_G_COARSE", "ADJUST_B_COARSE"})
        key("ADJUST", name, s.levels[i++]);
}

Register Byte(std::uint16_t number, int value) {
    return {number, static_cast<std::uint8_t>(value)};
}

}  // namespace

Settings Settings::Load() {
    Settings settings;
    const Profile file = File();
    ForEachKey(settings, [&](const char* section, const char* key, int& value) {
        value = file.GetInt(section, key, value);
    });
    if (settings.bits < 8)
        settings.bits = Geometry{}.bits;
    return settings;
}

bool Settings::Save() const {
    Settings saved = *this;
    saved.displayEnabled = 1;
    Profile file = File();
    ForEachKey(saved, [&](const char* section, const char* key, int value) {
        file.WriteInt(section, key, value);
    });
    return file.Save();
}

std::array<Register, 2> Settings::LineTotalRegisters() const {
    return {Byte(1, lineTotal >> 4), Byte(2, lineTotal << 4)};
}

std::vector<Register> Settings::Registers() const {
    const auto [high, low] = LineTotalRegisters();
    const Register clock = Byte(3, vcoGain << 6 | (vcoRange & 7) << 3);
    const Register filter = Byte(21, ((bandwidth & 3) | 0x60) << 1);
    return {{15, 108}, high,      low,      clock,  {4, 128},  {5, 8}, {6, 20},
            {14, 164}, {16, 112}, {17, 32}, filter, {15, 110}, {0, 0}};
}

}  // namespace kep::vga
