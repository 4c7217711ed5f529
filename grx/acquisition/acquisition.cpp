#include <array>
#include <memory>

#include "grx/acquisition/grabber.h"

using namespace kep::grx;
using enum FrameMemory;

namespace {

constexpr GrabberModel kModels[] = {
    {.library = "GRABBER0.DLL",
     .prefix = "GA_",
     .codes = 200,
     .memory = LentEachTime,
     .tellsSignal = true},
    {.library = "GRABBER1.DLL",
     .prefix = "GA_",
     .codes = 400,
     .memory = Drivers,
     .countsFields = true},
    {.library = "GRABBER1.DLL", .prefix = "GA_", .codes = 500, .memory = Drivers},
    {.library = "GRABBER3.DLL",
     .prefix = "GB_",
     .codes = 300,
     .memory = Screen,
     .tellsSignal = true},
    {.library = "GRABBER4.DLL",
     .prefix = "GA_",
     .codes = 600,
     .memory = LentOnce,
     .tellsSignal = true,
     .signalWait = 55,
     .offScreenOption = 1},
    {.library = "GRABBER5.DLL", .prefix = "GC_", .codes = 700, .memory = LentOnce},
};

std::array<std::unique_ptr<Grabber>, std::size(kModels)> g_grabbers;

using Offer = bool (*)(const GrabberModel&);
constexpr Offer kAll = [](const GrabberModel&) { return true; };
constexpr Offer kWithFormats = [](const GrabberModel& model) { return model.memory != Drivers; };
constexpr Offer kWithCameraFile = [](const GrabberModel& model) { return model.memory == Drivers; };
constexpr Offer kWithSignal = [](const GrabberModel& model) { return model.tellsSignal; };
constexpr Offer kDelivering = [](const GrabberModel& model) { return model.memory != Screen; };
constexpr Offer kDisplaying = [](const GrabberModel& model) { return model.memory == Screen; };

std::unique_ptr<Grabber>& Slot(int type, Offer offers = kAll) {
    Check(type >= 0 && type < std::ssize(kModels) ? 0 : GRX_UNKNOWN_GRABBER);
    Check(offers(kModels[type]) ? 0 : GRX_NOT_OFFERED);
    return g_grabbers[type];
}

Grabber& Of(int type, Offer offers = kAll) {
    Check(Slot(type, offers) ? 0 : GRX_GRABBER_NOT_INITIALIZED);
    return *g_grabbers[type];
}

}  // namespace

int GRX_AcquisitionInitializeFramegrabber(int type) {
    return Run([&] {
        Check(Slot(type) ? GRX_GRABBER_INITIALIZED : 0);
        Slot(type) = std::make_unique<Grabber>(kModels[type]);
    });
}

int GRX_AcquisitionIsFramegrabberInitialized(int type, int* error) {
    return Answer(error, [&] { return Slot(type) != nullptr; });
}

int GRX_AcquisitionShutdownFramegrabber(int type) {
    return Run([&] {
        Of(type).Shutdown();
        Slot(type).reset();
    });
}

int GRX_AcquisitionSetVideoInputFormatAndChannel(int type, int format, int mode, int channel) {
    return Run([&] { Of(type, kWithFormats).SetInput({format, mode, channel}); });
}

int GRX_AcquisitionGetVideoInputFormatAndChannel(int type, int* format, int* mode, int* channel) {
    return Run([&] {
        const Grabber::Input input = Of(type, kWithFormats).GetInput();
        Deref(format) = input.format;
        Deref(mode) = input.mode;
        Deref(channel) = input.channel;
    });
}

int GRX_AcquisitionLoadCamFile(int type, const char* file) {
    return Run([&] { Of(type, kWithCameraFile).LoadCameraFile(file); });
}

GRX_IMAGE* GRX_AcquisitionCreateCompatibleImageBuffer(int type, int* error) {
    return Answer(error, [&] {
        const auto [width, height] = Of(type).ImageSize();
        return NewImage(width, height).release();
    });
}

int GRX_AcquisitionIsThereAGoodVideoSignal(int type, int* error) {
    return Answer(error, [&] { return Of(type, kWithSignal).HasGoodSignal(); });
}

int GRX_AcquisitionGetFramegrabberImageWidth(int type, int* error) {
    return Answer(error, [&] { return Of(type).ImageSize().width; });
}

int GRX_AcquisitionGetFramegrabberImageHeight(int type, int* error) {
    return Answer(error, [&] { return Of(type).ImageSize().height; });
}

int GRX_AcquisitionGrabSingleImage(GRX_IMAGE* image, int type) {
    return Run([&] { Of(type).Grab(image); });
}

int GRX_AcquisitionStartLiveVideo(int type) {
    return Run([&] { Of(type, kDelivering).StartLive(); });
}

int GRX_AcquisitionStopLiveVideo(int type) {
    return Run([&] { Of(type, kDelivering).StopLive(); });
}

int GRX_AcquisitionGetImageDuringLiveVideo(GRX_IMAGE* image, int type) {
    return Run([&] { Of(type).GetLiveImage(image); });
}

int GRX_AcquisitionStartCaptureLiveVideo(GRX_IMAGE* image, int type) {
    return Run([&] { Of(type, kDelivering).StartCapture(image); });
}

int GRX_AcquisitionStopCaptureLiveVideo(int type) {
    return GRX_AcquisitionStopLiveVideo(type);
}

int GRX_AcquisitionStartCaptureAndDisplayLiveVideo(GRX_WINDOW window, GRX_IMAGE* image, int x,
                                                   int y, int type) {
    return Run([&] { Of(type, kDelivering).StartCapture(image, window, {x, y}); });
}

int GRX_AcquisitionStopCaptureAndDisplayLiveVideo(int type) {
    return GRX_AcquisitionStopLiveVideo(type);
}

int GRX_AcquisitionStartDisplayLiveVideo(GRX_WINDOW window, int x, int y, int type) {
    return Run([&] { Of(type, kDisplaying).StartDisplay(window, {x, y}); });
}

int GRX_AcquisitionStopDisplayLiveVideo(GRX_IMAGE* image, int type) {
    return Run([&] {
        Grabber& grabber = Of(type, kDisplaying);
        const int read = GRX_AcquisitionGetImageDuringLiveVideo(image, type);
        grabber.StopLive();
        Check(read);
    });
}
