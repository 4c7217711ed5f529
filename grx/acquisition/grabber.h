// One initialised frame grabber. The six types differ only in the data of their GrabberModel.
#pragma once

#include <optional>

#include "grx/api/acquisition.h"
#include "grx/core/image.h"
#include "platform/bytes.h"
#include "platform/io/shared_library.h"
#include "platform/threads/worker.h"

namespace kep::grx {

/// Where a driver leaves its frames.
enum class FrameMemory {
    LentEachTime,  ///< in our buffer, registered at every start
    LentOnce,      ///< in our buffer, registered from initialisation to shutdown
    Drivers,       ///< in its own; such a grabber is configured by a camera file
    Screen,        ///< on the screen, four bytes a pixel
};

struct GrabberModel {
    const char* library;
    const char* prefix;
    int codes;  ///< the first of its hundred
    FrameMemory memory;
    bool tellsSignal = false;
    int signalWait = 0;  ///< milliseconds
    int offScreenOption = 0;
    bool countsFields = false;  ///< its parameter record may give the height of one field
};

class Grabber {
public:
    struct Input {
        int format;
        int mode;
        int channel;
    };

    explicit Grabber(const GrabberModel& model);
    void Shutdown();

    void SetInput(Input input);
    Input GetInput() const;
    void LoadCameraFile(const char* file);
    Size ImageSize() const;
    bool HasGoodSignal() const;
    GRX_IMAGE& Fitting(GRX_IMAGE* image) const;

    void Grab(GRX_IMAGE* image);
    void StartLive();
    /// Shows the image at `corner` too, if there is a window.
    void StartCapture(GRX_IMAGE* image, GRX_WINDOW window = nullptr, Point corner = {});
    void StartDisplay(GRX_WINDOW window, Point corner);
    void GetLiveImage(GRX_IMAGE* image);
    void StopLive();

private:
    enum class Fault;
    struct Memory {
        std::uint8_t* address;
        std::uint32_t size;
    };

    void FindEntryPoints();
    void Expect(bool succeeded, Fault fault) const;
    void RequireLive(bool live) const;
    void CaptureMemory(int mode);
    void GoLive();
    void SwitchLive(bool on) const;
    void ReadFrame(Point corner, int source);
    void CopyFrame(const std::uint8_t* frame, GRX_IMAGE& image) const;
    int Bits() const { return m_model.memory == FrameMemory::Screen ? 32 : 24; }

    const GrabberModel& m_model;
    SharedLibrary m_library;
    short (*m_init)() = nullptr;
    short (*m_cleanup)() = nullptr;
    short (*m_setFormat)(int, int, int, int, int) = nullptr;
    short (*m_setCameraFile)(int, int, const char*, int) = nullptr;
    short (*m_getMiscParm)(int, void*) = nullptr;
    short (*m_setInputOffset)(int, int) = nullptr;
    short (*m_setVideoWindow)(int, int, int, int, int) = nullptr;
    short (*m_videoLive)(int, int) = nullptr;
    short (*m_copyRect)(int, int, int, int, void*, int, int) = nullptr;
    short (*m_wait)(int) = nullptr;
    short (*m_offScreen)(int, int, int, int) = nullptr;
    short (*m_setRegister)(int, int, int) = nullptr;
    short (*m_captureMemory)(Memory*, int) = nullptr;
    short (*m_setKeyMode)(int) = nullptr;

    Input m_input{};
    std::optional<Size> m_size;  ///< once configured
    Bytes m_buffer;
    Memory m_frame{};
    Point m_displayCorner;
    bool m_live = false;
    std::optional<Worker> m_worker;
};

}  // namespace kep::grx
