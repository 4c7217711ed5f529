#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <map>
#include <utility>

#include "capture/vgagrab/capture.h"
#include "capture/vgagrab/descriptions.h"
#include "capture/vgagrab/video_modes.h"
#include "platform/log.h"
#include "platform/scope_exit.h"

namespace kep::vga {
namespace {

constexpr int kOlderModel = 0x9030;
constexpr int kNewerModel = 0x9040;
constexpr int kFirstLevelRegister = 8;

const std::map<int, int Settings::*> kPlainParameters = {
    {VGA_DISPLAY_ENABLED, &Settings::displayEnabled},
    {VGA_DISPLAY_TOP, &Settings::displayTop},
    {VGA_DISPLAY_LEFT, &Settings::displayLeft},
    {VGA_DISPLAY_HEIGHT, &Settings::displayHeight},
    {VGA_DISPLAY_WIDTH, &Settings::displayWidth},
    {VGA_X_OFFSET, &Settings::xOffset},
    {VGA_Y_OFFSET, &Settings::yOffset},
    {VGA_HEIGHT, &Settings::height},
    {VGA_WIDTH, &Settings::width},
    {VGA_DEPTH, &Settings::bits},
    {VGA_LINE_TOTAL, &Settings::lineTotal},
    {VGA_UP_DOWN, &Settings::upDown},
    {VGA_INTERLACE, &Settings::interlace},
    {VGA_OPERATION_MODE, &Settings::operationMode},
};

bool IsLevel(int code) {
    return code >= VGA_FIRST_LEVEL && code <= VGA_LAST_LEVEL;
}

class Card final : public CVgaGrabDevice {
public:
    Card(std::unique_ptr<Driver> driver, int model) : m_driver{std::move(driver)}, m_model{model} {
        Apply(Settings::Load());
    }

    ~Card() override {
        m_capture.Stop();
        SaveSettings();
    }

    int WriteRegister(int number, int value) override {
        Register data{static_cast<std::uint16_t>(number), static_cast<std::uint8_t>(value)};
        return m_driver->Control(Request::WriteRegister, &data);
    }

    int ReadRegister(int number, std::uint8_t* value) override {
        Register data{static_cast<std::uint16_t>(number), 0xFFFF};
        if (!m_driver->Control(Request::ReadRegister, &data))
            return false;
        *value = static_cast<std::uint8_t>(data.value);
        return true;
    }

    int CaptureControl(int command) override {
        constexpr int kUnknownCommand = 4;
        if (command == VGA_START)
            m_capture.Start(m_settings, m_window);
        else if (command == VGA_STOP || command == VGA_PAUSE)
            m_capture.Stop();
        else if (command != VGA_QUERY)
            return kUnknownCommand;
        return m_capture.IsRunning();
    }

    void SetCallback(int path, VGA_CALLBACK function, void* user) override {
        m_capture.SetCallback(path, {function, user});
    }

    void GetCallback(int path, VGA_CALLBACK* function, void** user) override {
        const Capture::Callback callback = m_capture.GetCallback(path);
        *function = callback.function;
        *user = callback.user;
    }

    void* Snap(int useDisplay, void* buffer, int size, VGA_FRAME_INFO* info) override {
        if (!info)
            return nullptr;
        *info = m_capture.Info();
        if (!m_capture.IsRunning() || info->bytes == 0)
            return nullptr;
        if (!buffer || size < info->bytes) {
            m_snapped.resize(info->bytes);
            buffer = m_snapped.data();
        }
        const int path =
            useDisplay && m_settings.displayEnabled ? VGA_DISPLAY_FRAMES : VGA_RAW_FRAMES;
        return m_capture.Snap(path, {static_cast<std::uint8_t*>(buffer),
                                     static_cast<std::size_t>(info->bytes)})
                   ? buffer
                   : nullptr;
    }

    int SetParameter(int code, std::intptr_t value) override {
        code = Canonical(code);
        const auto resume = PauseIf(code == VGA_SETTINGS || code == VGA_WINDOW ||
                                    (code >= VGA_X_OFFSET && code <= VGA_OPERATION_MODE));
        if (code == VGA_SETTINGS)
            return SaveSettings();
        if (kPlainParameters.contains(code))
            SetPlain(code, static_cast<int>(value));
        else if (IsLevel(code))
            SetLevel(code - VGA_FIRST_LEVEL, static_cast<int>(value));
        else if (code == VGA_WINDOW)
            m_window = reinterpret_cast<ViewWindow*>(value);
        else if ((code == VGA_FRAME_FORMAT || code == VGA_FRAME_FORMAT + 1) && value != 0)
            *reinterpret_cast<VGA_FRAME_INFO*>(value) = FieldInfo();
        else
            return false;
        return true;
    }

    std::intptr_t GetParameter(int code) override {
        code = Canonical(code);
        if (kPlainParameters.contains(code))
            return m_settings.*kPlainParameters.at(code);
        if (IsLevel(code))
            return Level(code - VGA_FIRST_LEVEL);
        switch (code) {
        case VGA_CARD_MODEL: return m_model;
        case VGA_WINDOW: return reinterpret_cast<std::intptr_t>(m_window);
        case VGA_SETTINGS: Apply(Settings::Load()); return true;
        default: return -1;
        }
    }

    int DetectMode(std::intptr_t, std::intptr_t) override {
        constexpr int kAttempts = 21;
        m_capture.Stop();
        m_detected = nullptr;
        for (int attempt = 0; attempt < kAttempts && !m_detected; ++attempt) {
            if (Timing timing{}; m_driver->Control(Request::MeasureTiming, &timing))
                m_detected = &MatchVideoMode(timing);
        }
        return m_detected != nullptr;
    }

    int GetModeValue(int index, float* real, int* whole) override {
        enum { kNone, kWhole, kReal };
        if (!m_detected || index < 0)
            return kNone;
        const VideoMode& m = *m_detected;
        const int wholes[] = {m.bandwidth, m.lineTotal, 0,          m.xOffset, m.yOffset,
                              m.width,     m.height,    m.vcoRange, m.vcoGain, 0};
        const double reals[] = {m.kilohertz, 1.0 * m.lineTotal, 0, 0, 0, 0,
                                0,           1.0 * m.lines,     0, 0, 0};
        if (index < std::ssize(wholes)) {
            *whole = wholes[index];
            return kWhole;
        }
        if (index >= std::ssize(wholes) + std::ssize(reals))
            return kNone;
        *real = static_cast<float>(reals[index - std::ssize(wholes)]);
        return kReal;
    }

    int SaveDetectedMode() override {
        if (!m_detected)
            return false;
        Settings s = Settings::Load();
        s.bandwidth = m_detected->bandwidth;
        s.lineTotal = m_detected->lineTotal;
        s.interlace = 0;
        s.xOffset = m_detected->xOffset;
        s.yOffset = m_detected->yOffset;
        s.width = s.displayWidth = m_detected->width;
        s.height = s.displayHeight = m_detected->height;
        s.vcoRange = m_detected->vcoRange;
        s.vcoGain = m_detected->vcoGain;
        Apply(s);
        return s.Save();
    }

    int GetParameterGroup(int page, VGA_PARAMETER_GROUP* group) override {
        return DescribeGroup(page, *group);
    }
    int GetParameterChoices(int code, VGA_PARAMETER_CHOICES* choices) override {
        return DescribeChoices(code, *choices);
    }

    int GetParameterRange(int code, int* maximum, int* minimum) override {
        const int largest = LargestValue(code, m_settings.bits);
        if (largest == 0)
            return code == VGA_CARD_MODEL;
        *maximum = largest;
        *minimum = 0;
        return true;
    }

private:
    /// The driver learns of a new geometry only when capturing starts.
    ScopeExit<std::function<void()>> PauseIf(bool needed) {
        const bool paused = needed && m_capture.IsRunning();
        if (paused)
            m_capture.Stop();
        return ScopeExit<std::function<void()>>{[this, paused] {
            if (paused)
                CaptureControl(VGA_START);
        }};
    }

    void Apply(const Settings& settings) {
        const auto resume = PauseIf(true);
        m_settings = settings;
        if (m_model == kOlderModel) {
            m_settings.bandwidth = std::min(m_settings.bandwidth, 2);
            m_settings.vcoGain = std::min(m_settings.vcoGain, 2);
        }
        for (int i = 0; i < std::ssize(settings.levels); ++i)
            SetLevel(i, settings.levels[i]);
        UpdateDisplay();
    }

    bool SaveSettings() {
        for (int i = 0; i < std::ssize(m_settings.levels); ++i)
            m_settings.levels[i] = Level(i);
        return m_settings.Save();
    }

    void SetPlain(int code, int value) {
        if (code == VGA_X_OFFSET)
            value &= 0xFFF;
        else if (code == VGA_DEPTH)
            value = value == 0 ? 8 : value == 2 ? 24 : 32;
        m_settings.*kPlainParameters.at(code) = value;
        if (code == VGA_LINE_TOTAL) {
            for (const Register part : m_settings.LineTotalRegisters())
                WriteRegister(part.number, part.value);
        }
        UpdateDisplay();
    }

    void SetLevel(int index, int value) {
        WriteRegister(kFirstLevelRegister + index, m_settings.levels[index] = value);
    }

    /// What was last written, when the driver refuses to tell.
    int Level(int index) {
        std::uint8_t value = 0;
        return ReadRegister(kFirstLevelRegister + index, &value) ? value : m_settings.levels[index];
    }

    void UpdateDisplay() {
        const auto bounded = [](int length) {
            return std::clamp(length, -Picture::kMaxSide, Picture::kMaxSide);
        };
        const Settings& s = m_settings;
        m_capture.SetDisplay(s.displayEnabled,
                             Rect::At({bounded(s.displayLeft), bounded(s.displayTop)},
                                      {bounded(s.displayWidth), bounded(s.displayHeight)}));
    }

    VGA_FRAME_INFO FieldInfo() const {
        VGA_FRAME_INFO info = FrameInfo(m_settings);
        if (m_settings.interlace)
            info.height /= 2;
        return info;
    }

    std::unique_ptr<Driver> m_driver;
    int m_model;
    Settings m_settings;
    ViewWindow* m_window = nullptr;
    const VideoMode* m_detected = nullptr;
    Bytes m_snapped;
    Capture m_capture{*m_driver};
};

class KernelDriver final : public Driver {
public:
    explicit KernelDriver(Descriptor device) : m_device{std::move(device)} {}
    bool Control(Request request, void* data) override {
        return ioctl(m_device.Get(), static_cast<unsigned long>(request), data) == 0;
    }

private:
    Descriptor m_device;
};

}  // namespace

std::unique_ptr<CVgaGrabDevice> MakeCard(std::unique_ptr<Driver> driver) {
    std::uint32_t answer = kChallenge;
    if (driver->Control(Request::Identify, &answer)) {
        if (std::ranges::count(kAnswersOf9030, answer) > 0)
            return std::make_unique<Card>(std::move(driver), kOlderModel);
        if (std::ranges::count(kAnswersOf9040, answer) > 0)
            return std::make_unique<Card>(std::move(driver), kNewerModel);
    }
    Log("Unknow Device!");
    return nullptr;
}

}  // namespace kep::vga

CVgaGrabDevice* Instance(void* /*unused*/, int device) {
    kep::Descriptor file{open(fmt::format("/dev/VgaGrab{}", device).c_str(), O_RDWR | O_CLOEXEC)};
    if (!file || flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return nullptr;
    return kep::vga::MakeCard(std::make_unique<kep::vga::KernelDriver>(std::move(file))).release();
}

void UnInstance(CVgaGrabDevice* card) {
    const std::unique_ptr<CVgaGrabDevice> owned{card};
}
