#include "grx/acquisition/grabber.h"

#include <cstring>

#include "platform/drawing/view_window.h"
#include "platform/threads/clock.h"

namespace kep::grx {
namespace {

constexpr Size kFormats[] = {{640, 480}, {760, 570}};
constexpr Milliseconds kFramePeriod = 33ms;
constexpr int kSettlingTime = 200;

enum MemoryMode { kAskForMemory = 0x10000, kLendMemory = 0x20000, kTakeMemoryBack = 0x40000 };
enum Parameter { kSignal = 10, kParameterRecord = 41 };
enum CopySource { kFromScreen = 1, kFromGrab = 2 };

void Fail(int code) {
    throw Failure{code};
}

}  // namespace

/// The last two digits of a code.
enum class Grabber::Fault {
    Library = 1,
    EntryPoint = 3,
    Cleanup,
    Init,
    Configuration,
    Format,
    Mode,
    Memory,
    OffScreen,
    Live,
    Signal,
    Copy,
    /// These two, and the numbers of some above, differ for the grabber that shows video itself.
    Window,
    KeyMode
};

void Grabber::Expect(bool succeeded, Fault fault) const {
    constexpr int kScreenGrabberCodes[] = {0, 1, 2, 3, 4, 12, 7, 5, 6, 0, 14, 10, 8, 13, 9, 11};
    const int code = static_cast<int>(fault);
    if (!succeeded)
        Fail(m_model.codes +
             (m_model.memory == FrameMemory::Screen ? kScreenGrabberCodes[code] : code));
}

Grabber::Grabber(const GrabberModel& model) : m_model{model}, m_library{model.library} {
    Expect(static_cast<bool>(m_library), Fault::Library);
    FindEntryPoints();
    Expect(m_init() == 0, Fault::Init);
    if (m_setRegister)
        m_setRegister(156, 16, 1);
    if (model.memory != FrameMemory::Drivers)
        m_buffer.resize(kFormats[1].width * kFormats[1].height * Bits() / 8);
    if (model.memory == FrameMemory::LentOnce)
        CaptureMemory(kLendMemory);
}

void Grabber::FindEntryPoints() {
    const auto find = [&](const char* name, auto*& function) {
        Expect(m_library.Find(std::string{m_model.prefix} + name, function), Fault::EntryPoint);
    };
    void (*neverCalled)() = nullptr;
    find("Init", m_init);
    find("SetVideoConfig", m_setFormat);
    find("SetVideoConfig", m_setCameraFile);
    find("Cleanup", m_cleanup);
    find("GetMiscParm", m_getMiscParm);
    find("SetInputOffset", m_setInputOffset);
    find("SetVideoWindow", m_setVideoWindow);
    find("VideoLive", m_videoLive);
    find("CopyVGARect", m_copyRect);
    find("WaitMS", m_wait);
    find("VideoOffscreen", m_offScreen);
    if (m_model.memory == FrameMemory::Screen) {
        find("SetKeyMode", m_setKeyMode);
        return find("SetMiscParm", neverCalled);
    }
    if (m_model.memory != FrameMemory::Drivers)
        find("SetI2CReg", m_setRegister);
    find("CheckSwitch", neverCalled);
    find("VideoCaptureMem", m_captureMemory);
}

void Grabber::Shutdown() {
    if (m_live)
        StopLive();
    if (m_model.memory == FrameMemory::LentOnce)
        CaptureMemory(kTakeMemoryBack);
    Expect(m_cleanup() == 0, Fault::Cleanup);
}

void Grabber::CaptureMemory(int mode) {
    m_frame = {m_buffer.data(), static_cast<std::uint32_t>(m_buffer.size())};
    Expect(m_captureMemory(&m_frame, mode) != -1 && m_frame.address, Fault::Memory);
}

void Grabber::RequireLive(bool live) const {
    if (m_live != live)
        Fail(live ? GRX_NOT_LIVE : GRX_LIVE);
}

void Grabber::SetInput(Input input) {
    RequireLive(false);
    Expect(input.format == 0 || input.format == 1, Fault::Format);
    Expect(input.mode >= 0 && input.mode <= 2, Fault::Mode);
    Expect(m_setFormat(input.format, input.mode, input.format, input.channel, 0) == 0,
           Fault::Configuration);
    m_input = input;
    m_size = kFormats[input.format];
    std::ranges::fill(m_buffer, 0);
}

Grabber::Input Grabber::GetInput() const {
    ImageSize();
    return m_input;
}

void Grabber::LoadCameraFile(const char* file) {
    constexpr int kWidthWord = 3;
    constexpr int kHeightWord = 4;
    constexpr int kWholeFramesWord = 22;
    RequireLive(false);
    const std::uint16_t* record = nullptr;
    Expect(m_setCameraFile(-1, 2, file, 0) == 0 && m_getMiscParm(kParameterRecord, &record) != -1 &&
               record,
           Fault::Configuration);
    const int fields = m_model.countsFields && record[kWholeFramesWord] == 0 ? 2 : 1;
    const Size size{record[kWidthWord], record[kHeightWord] * fields};
    Expect(Picture::IsValidSize(size), Fault::Configuration);
    m_buffer.assign(std::size_t{3} * size.width * size.height, 0);
    m_size = size;
}

Size Grabber::ImageSize() const {
    if (!m_size)
        Fail(m_model.memory == FrameMemory::Drivers ? GRX_NO_CAMERA_FILE : GRX_NO_VIDEO_FORMAT);
    return *m_size;
}

bool Grabber::HasGoodSignal() const {
    ImageSize();
    if (m_model.signalWait > 0)
        m_wait(m_model.signalWait);
    int good = 0;
    Expect(m_getMiscParm(kSignal, &good) != -1, Fault::Signal);
    return good == 1;
}

GRX_IMAGE& Grabber::Fitting(GRX_IMAGE* image) const {
    const Size size = ImageSize();
    Require(View(Image(image)).size == size, GRX_WRONG_SIZE);
    return *image;
}

void Grabber::SwitchLive(bool on) const {
    Expect(m_videoLive(on, 2) == 0, Fault::Live);
}

void Grabber::GoLive() {
    if (m_model.memory == FrameMemory::LentEachTime)
        CaptureMemory(kLendMemory);
    Expect(m_offScreen(m_size->width, m_size->height, Bits(), m_model.offScreenOption) == 0,
           Fault::OffScreen);
    SwitchLive(true);
}

void Grabber::ReadFrame(Point corner, int source) {
    Expect(m_copyRect(corner.x, corner.y, m_size->width, m_size->height, m_buffer.data(), -1,
                      source) == 0,
           Fault::Copy);
}

void Grabber::CopyFrame(const std::uint8_t* frame, GRX_IMAGE& image) const {
    const PictureView view{frame, image.width * Bits() / 8, *m_size, Bits()};
    ForEachPixel(image, [&](Pixel& pixel, int x, int y) {
        std::memcpy(&pixel, view.Address(x, image.height - 1 - y), sizeof pixel);
    });
}

void Grabber::Grab(GRX_IMAGE* image) {
    RequireLive(false);
    GRX_IMAGE& target = Fitting(image);
    GoLive();
    m_wait(kSettlingTime);
    SwitchLive(false);
    if (m_model.memory == FrameMemory::Drivers || m_model.memory == FrameMemory::Screen)
        ReadFrame({}, kFromGrab);
    CopyFrame(m_buffer.data(), target);
}

void Grabber::StartLive() {
    ImageSize();
    m_worker.reset();
    if (m_model.memory == FrameMemory::Drivers)
        CaptureMemory(kAskForMemory);
    else if (!m_live)
        std::ranges::fill(m_buffer, 0);
    GoLive();
    m_live = true;
}

void Grabber::StartCapture(GRX_IMAGE* image, GRX_WINDOW window, Point corner) {
    GRX_IMAGE& target = Fitting(image);
    StartLive();
    m_worker.emplace("frame grabber", [this, &target, window, corner] {
        do {
            CopyFrame(m_frame.address, target);
            if (window)
                GRX_DisplayImage(window, &target, corner.x, corner.y);
        } while (Sleep(kFramePeriod));
    });
}

void Grabber::StartDisplay(GRX_WINDOW window, Point corner) {
    const Rect image = Rect::Of(ImageSize());
    const Rect shown = image.Intersected(Deref(static_cast<ViewWindow*>(window)).ClientRect());
    m_setInputOffset(0, 0);
    m_displayCorner = corner;
    Expect(m_setVideoWindow(corner.x, corner.y, shown.Width(), shown.Height(), 0) == 0,
           Fault::Window);
    SwitchLive(true);
    Expect(m_setKeyMode(0) == 0, Fault::KeyMode);
    m_live = true;
}

void Grabber::GetLiveImage(GRX_IMAGE* image) {
    RequireLive(true);
    GRX_IMAGE& target = Fitting(image);
    if (m_model.memory != FrameMemory::Screen)
        return CopyFrame(m_frame.address, target);
    ReadFrame(m_displayCorner, kFromScreen);
    CopyFrame(m_buffer.data(), target);
}

void Grabber::StopLive() {
    RequireLive(true);
    m_worker.reset();
    SwitchLive(false);
    Expect(!m_setKeyMode || m_setKeyMode(1) == 0, Fault::KeyMode);
    m_live = false;
}

}  // namespace kep::grx
