#include "app/frames/machine/camera_dialogs.h"

#include <fmt/format.h>

#include "app/document/hooks/app_engine.h"
#include "app/frames/cameras.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/shell/main_app.h"
#include "devbase/vision/digital_camera.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/engine.h"

namespace kep {
namespace {

using Code = CameraAdjustment;

/// A frame grabber's picture settings, from 0 to 100.
struct GrabberSlider {
    Phrase label;
    const char* name;
    Code code;
    std::uint16_t VIDEO_STRUCT::*field;
};

/// Phrases are made on first use, after the language tables.
const GrabberSlider& GrabberRow(int slider) {
    static const GrabberSlider rows[CCameraSettingDlg::kSliders] = {
        {Id::Brightness, "Brightness", Code::Brightness, &VIDEO_STRUCT::brightness},
        {Id::Contrast, "Contrast", Code::Contrast, &VIDEO_STRUCT::contrast},
        {Id::Saturation, "Saturation", Code::Saturation, &VIDEO_STRUCT::saturation},
        {Id::Hue, "Hue", Code::Hue, &VIDEO_STRUCT::hue},
        {Id::Sharpness, "Sharpness", Code::Sharpness, &VIDEO_STRUCT::sharpness},
    };
    return rows[slider];
}
constexpr int kSharpness = 4;
/// Of `GetType`: an input that has no sharpness setting.
constexpr int kWithoutSharpness = 4;

/// A digital camera's settings, each with the codes of its lower and upper limit.
struct DigitalSlider {
    Phrase label;
    const char* name;
    int code;
    int least;
    int most;
    std::uint16_t VIDEO_STRUCT::*field;
};

namespace dc = digital_camera;

DigitalSlider Digital(Phrase label, const char* name, int code,
                      std::uint16_t VIDEO_STRUCT::*field) {
    return {label, name, code, code + dc::kLowestOffset, code + dc::kHighestOffset, field};
}

const DigitalSlider& DigitalRow(int slider) {
    static const DigitalSlider rows[CCameraAdjustDlg::kSliders] = {
        Digital(Id::Exposure, "Exposure", dc::kExposure, &VIDEO_STRUCT::exposure),
        {Id::Gamma, "Gamma", dc::kGamma, dc::kGammaLowest, dc::kGammaHighest, &VIDEO_STRUCT::gamma},
        Digital(Id::Saturation, "Saturation", dc::kSaturation, &VIDEO_STRUCT::saturation),
        Digital(TextId::Red, "Red", dc::kRedGain, &VIDEO_STRUCT::redGain),
        Digital(TextId::Green, "Green", dc::kGreenGain, &VIDEO_STRUCT::greenGain),
        Digital(TextId::Blue, "Blue", dc::kBlueGain, &VIDEO_STRUCT::blueGain),
        Digital(Id::Mono, "Mono", dc::kMonoGain, &VIDEO_STRUCT::monoGain),
    };
    return rows[slider];
}
enum DigitalSliderIndex {
    kExposureRow,
    kGammaRow,
    kSaturationRow,
    kRedRow,
    kGreenRow,
    kBlueRow,
    kMonoRow
};
/// Above 0: the camera takes its frame after a delay, and has no picture settings.
constexpr Code kCaptureDelay = Code::SwitchesInputOnly;

Code AsCode(int code) {
    return static_cast<Code>(code);
}

std::uint16_t Stored(int value) {
    return static_cast<std::uint16_t>(value);
}

}  // namespace

// --- A frame grabber's input ---

CCameraSettingDlg::CCameraSettingDlg(CVision& camera, VIDEO_STRUCT& video, LiveSwitch live)
    : FormDialog{EngineText::Camera},
      m_camera{camera},
      m_video{video},
      m_switch{std::move(live)},
      m_openedInput{camera.GetInput()} {
    m_input = m_openedInput;
    ReadValues();
    m_opened = m_values;
    const bool delayed = camera.GetAdjustment(kCaptureDelay) > 0;
    // A camera that only switches inputs is set by its input alone, live or not.
    const auto inputShown = [this, delayed] { return delayed || ShowsSliders(); };
    AddButton(Button(TextId::Reset, [this] {
        m_camera.Reset();
        ReadValues();
        m_changed = true;
        Refresh();
    }));
    SetLayout(Column{
        Form{
            Choice(EngineText::Camera, m_input, Entries::Numbers(1, camera.GetInputTotal()))
                .ShownIf(inputShown)
                .OnChange([this] {
                    m_camera.ChangeInput(m_input);
                    m_changed = true;
                }),
            SliderRow(0),
            SliderRow(1),
            SliderRow(2),
            SliderRow(3),
            SliderRow(kSharpness).ShownIf([this] {
                return ShowsSliders() && m_camera.GetType() != kWithoutSharpness;
            }),
            Field(Id::Delay, m_delay).Unit("ms").ShownIf([delayed] { return delayed; }),
        },
        Row{
            Radio(Id::Live, m_live, 1).OnChange([this] { m_switch(true); }),
            Radio(TextId::Capture, m_live, 0).OnChange([this] { m_switch(false); }),
            Stretch{},
        },
    });
}

form::Item CCameraSettingDlg::SliderRow(int slider) {
    const GrabberSlider& row = GrabberRow(slider);
    return Slider(row.label, m_values[slider], 0, 100)
        .Shows([this, slider] { return fmt::format("{}", m_values[slider]); })
        .Named(row.name)
        .ShownIf([this] { return ShowsSliders(); })
        .OnChange([this, slider] {
            m_camera.SetAdjustment(GrabberRow(slider).code, m_values[slider]);
            m_changed = true;
        });
}

bool CCameraSettingDlg::ShowsSliders() const {
    return m_camera.GetAdjustment(kCaptureDelay) <= 0 && m_live != 0;
}

void CCameraSettingDlg::ReadValues() {
    for (int slider = 0; slider < kSliders; ++slider)
        m_values[slider] = m_camera.GetAdjustment(GrabberRow(slider).code);
}

bool CCameraSettingDlg::OnApply() {
    m_video.input = Stored(m_input);
    for (int slider = 0; slider < kSliders; ++slider)
        m_video.*GrabberRow(slider).field = Stored(m_camera.GetAdjustment(GrabberRow(slider).code));
    return true;
}

bool CCameraSettingDlg::OnCancel() {
    if (!m_changed)
        return true;
    for (int slider = 0; slider < kSliders; ++slider)
        m_camera.SetAdjustment(GrabberRow(slider).code, m_opened[slider]);
    m_camera.ChangeInput(m_openedInput);
    return true;
}

// --- A digital camera ---

CCameraAdjustDlg::CCameraAdjustDlg(CVision& camera, VIDEO_STRUCT& video, LiveSwitch live)
    : FormDialog{EngineText::Camera},
      m_camera{camera},
      m_video{video},
      m_switch{std::move(live)},
      m_colour{camera.IsColorImage()},
      m_colourRows{m_colour} {
    ReadValues();
    AddButton(Button(TextId::Reset, [this] {
        m_camera.Reset();
        ReadValues();
        Refresh();
    }));
    AddButton(Button("AWB", [this] {
                  m_camera.SetAdjustment(AsCode(dc::kWhiteBalanceNow), 1);
                  ReadValues();
                  Refresh();
              }).EnabledIf([this] { return IsEnabled(kRedRow); }));
    SetLayout(Column{
        Group{Id::Adjustment,
              Form{SliderRow(kExposureRow), SliderRow(kGammaRow), SliderRow(kSaturationRow)}},
        Group{Id::Gain, Form{SliderRow(kRedRow), SliderRow(kGreenRow), SliderRow(kBlueRow),
                             SliderRow(kMonoRow)}},
        Row{
            Radio(Id::Live, m_live, 1).OnChange([this] {
                m_colourRows = true;
                m_switch(true);
            }),
            Radio(TextId::Capture, m_live, 0).OnChange([this] {
                m_colourRows = false;
                m_switch(false);
            }),
            Stretch{},
        },
    });
}

form::Item CCameraAdjustDlg::SliderRow(int slider) {
    const DigitalSlider& row = DigitalRow(slider);
    const auto shown = [this, slider] {
        const int value = m_values[slider];
        return slider == kGammaRow ? fmt::format("{:.2f}", value * 0.01) : fmt::format("{}", value);
    };
    return Slider(row.label, m_values[slider], m_camera.GetAdjustment(AsCode(row.least)),
                  m_camera.GetAdjustment(AsCode(row.most)))
        .Shows(shown)
        .Named(row.name)
        .EnabledIf([this, slider] { return IsEnabled(slider); })
        .OnChange([this, slider] {
            m_camera.SetAdjustment(AsCode(DigitalRow(slider).code), m_values[slider]);
        });
}

bool CCameraAdjustDlg::IsEnabled(int slider) const {
    if (slider == kExposureRow)
        return true;
    return slider == kMonoRow ? !m_colour : m_colourRows;
}

void CCameraAdjustDlg::ReadValues() {
    for (int slider = 0; slider < kSliders; ++slider)
        m_values[slider] = m_camera.GetAdjustment(AsCode(DigitalRow(slider).code));
}

bool CCameraAdjustDlg::OnApply() {
    for (int slider = 0; slider < kSliders; ++slider) {
        const DigitalSlider& row = DigitalRow(slider);
        m_video.*row.field = Stored(m_camera.GetAdjustment(AsCode(row.code)));
    }
    return true;
}

// --- The main window's camera commands ---

namespace {

LiveSwitch EngineLive() {
    return [](bool live) { App().AppEngine().LiveImage(live); };
}

}  // namespace

void RunCameraSettingDialog() {
    CCameraSettingDlg dialog{App().Camera(), App().Engine().GetVideo(), EngineLive()};
    dialog.DoModal();
}

void RunCameraAdjustDialog() {
    CCameraAdjustDlg dialog{App().Camera(), App().Engine().GetVideo(), EngineLive()};
    dialog.DoModal();
}

}  // namespace kep
