/*
 * Lets the operator set a camera's picture through sliders: in one dialog for a frame grabber's
 * input, one for a digital camera, one for the property pages a device offers itself, and in a
 * floating window. A slider's number ties everything together, as it picks the row with the label
 * and the camera's code, and the place in m_values that the slider moves. Changes go to the camera
 * at once, and the values are read back from it after a reset. When the first two dialogs are
 * applied, they copy the camera's settings into the VIDEO_STRUCT they were given. The grabber's
 * dialog and the property pages keep the values found on opening, and write them back on cancel.
 */
#include "app/frames/machine/camera_dialogs.h"

#include <fmt/format.h>

#include "app/document/hooks/app_engine.h"
#include "app/frames/cameras.h"
#include "app/frames/machine/machine_dialogs.h"
#include "app/shell/main_app.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/digital_camera.h"
#include "devbase/vision/vision.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Code = CameraAdjustment;

/// A frame grabber's picture settings, from 0 to 100.
struct GrabberSlider {
    Phrase label;
    const char* name;
    Code code;
    // Points to a member, so that one loop in OnApply can store each setting without a case for
    // each.
    std::uint16_t VIDEO_STRUCT::*field;
};

/// Phrases are made on first use, after the language tables.
const GrabberSlider& GrabberRow(int slider) {
    // The order is fixed: the dialogs ask for rows by number, and kSharpness has to stay the
    // number of the last one.
    static const GrabberSlider rows[CCameraSettingDlg::kSliders] = {
        {Id::Brightness, "Brightness", Code::Brightness, &VIDEO_STRUCT::brightness},
        {Id::Contrast, "Contrast", Code::Contrast, &VIDEO_STRUCT::contrast},
        {Id::Saturation, "Saturation", Code::Saturation, &VIDEO_STRUCT::saturation},
        {Id::Hue, "Hue", Code::Hue, &VIDEO_STRUCT::hue},
        {Id::Sharpness, "Sharpness", Code::Sharpness, &VIDEO_STRUCT::sharpness},
    };
    // The number is not checked; it has to be from 0 to kSliders - 1.
    return rows[slider];
}
constexpr int kSharpness = 4;
/// Of `GetType`: an input that has no sharpness setting.
constexpr int kWithoutSharpness = 4;
/// Of `GetClearType`: a grabber whose floating window has no sharpness setting.
constexpr int kKindWithoutSharpness = 10;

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

// For settings whose limits have codes at fixed offsets from their own. Gamma's limits have codes
// of their own, so its row is written out in full.
DigitalSlider Digital(Phrase label, const char* name, int code,
                      std::uint16_t VIDEO_STRUCT::*field) {
    return {label, name, code, code + dc::kLowestOffset, code + dc::kHighestOffset, field};
}

const DigitalSlider& DigitalRow(int slider) {
    // In the order of DigitalSliderIndex, whose names are used as row numbers.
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

/// Moves the camera's setting as it moves.
form::Item GrabberSliderRow(std::function<CVision&()> camera, int slider, int& value) {
    // The camera comes as a function, called anew at each change, so a window that stays open need
    // not hold on to one camera.
    const GrabberSlider& row = GrabberRow(slider);
    // The handlers keep a reference to the value, which must live as long as the row; the dialogs
    // pass elements of their own m_values.
    return form::Slider(row.label, value, 0, 100)
        .Shows([&value] { return fmt::format("{}", value); })
        .Named(row.name)
        .OnChange([camera = std::move(camera), &value, slider] {
            camera().SetAdjustment(GrabberRow(slider).code, value);
        });
}

// N is the size of the caller's array and must not exceed the number of rows in the table.
template <std::size_t N>
void ReadGrabberValues(const CVision& camera, std::array<int, N>& values) {
    for (std::size_t slider = 0; slider < N; ++slider)
        values[slider] = camera.GetAdjustment(GrabberRow(static_cast<int>(slider)).code);
}

// The digital camera's codes are plain numbers because the codes of the limits are reckoned by
// adding offsets, while the camera takes a Code.
Code AsCode(int code) {
    return static_cast<Code>(code);
}

// Only the low 16 bits are kept: values from 0 to 65535 are stored as they are, and 65536 would
// become 0.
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
    // Taken before any slider can move, as this is what OnCancel puts back.
    m_opened = m_values;
    // Read once and copied into the conditions below, whereas ShowsSliders asks the camera again
    // each time.
    const bool delayed = camera.GetAdjustment(kCaptureDelay) > 0;
    // A camera that only switches inputs is set by its input alone, live or not.
    const auto inputShown = [this, delayed] { return delayed || ShowsSliders(); };
    // A reset changes the camera behind the sliders, so the values are read again. It also counts
    // as a change, so that cancelling undoes it.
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
                // The camera is asked for its type each time, since the choice above may have
                // switched to an input of another type.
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
    return GrabberSliderRow([this]() -> CVision& { return m_camera; }, slider, m_values[slider])
        .ShownIf([this] { return ShowsSliders(); })
        .OnChange([this] { m_changed = true; });
}

// With no delay and the live picture on, the sliders show. A delay of 20 hides them, and so does
// choosing the captured picture, which sets m_live to 0.
bool CCameraSettingDlg::ShowsSliders() const {
    return m_camera.GetAdjustment(kCaptureDelay) <= 0 && m_live != 0;
}

void CCameraSettingDlg::ReadValues() {
    ReadGrabberValues(m_camera, m_values);
}

bool CCameraSettingDlg::OnApply() {
    m_video.input = Stored(m_input);
    // Stores what the camera reports and not m_values, so that the stored settings match what the
    // camera holds.
    for (int slider = 0; slider < kSliders; ++slider)
        m_video.*GrabberRow(slider).field = Stored(m_camera.GetAdjustment(GrabberRow(slider).code));
    return true;
}

bool CCameraSettingDlg::OnCancel() {
    // An untouched dialog writes nothing to the camera.
    if (!m_changed)
        return true;
    // Each row is put back, moved or not, because a reset may have changed them all.
    for (int slider = 0; slider < kSliders; ++slider)
        m_camera.SetAdjustment(GrabberRow(slider).code, m_opened[slider]);
    m_camera.ChangeInput(m_openedInput);
    return true;
}

// --- The floating window ---

CVideoAdjustDlg::CVideoAdjustDlg() : ToolWindow{Id::Adjustment, DialogButtons::Close} {
    // Looked up through the application at each use, so the sliders act on the camera it has at
    // that moment.
    const auto camera = []() -> CVision& { return App().Camera(); };
    AddButton(Button(TextId::Reset, [this] {
        App().Camera().Reset();
        Reload();
    }));
    SetLayout(Form{
        GrabberSliderRow(camera, 0, m_values[0]),
        GrabberSliderRow(camera, 1, m_values[1]),
        GrabberSliderRow(camera, 2, m_values[2]),
        GrabberSliderRow(camera, 3, m_values[3]),
        GrabberSliderRow(camera, kSharpness, m_values[kSharpness]).ShownIf([] {
            // Either mark is enough to hide the sharpness slider: the input's type or the
            // grabber's kind.
            const CVision& shown = App().Camera();
            return shown.GetType() != kWithoutSharpness &&
                   shown.GetClearType() != kKindWithoutSharpness;
        }),
    });
}

// The constructor reads nothing from the camera, so this has to be called before the window can
// show the camera's values, and again whenever they change elsewhere.
void CVideoAdjustDlg::Reload() {
    ReadGrabberValues(App().Camera(), m_values);
    Refresh();
}

// --- A digital camera ---

CCameraAdjustDlg::CCameraAdjustDlg(CVision& camera, VIDEO_STRUCT& video, LiveSwitch live)
    : FormDialog{EngineText::Camera},
      m_camera{camera},
      m_video{video},
      m_switch{std::move(live)},
      m_colour{camera.IsColorImage()},
      m_colourRows{m_colour} {
    // Comes before the rows are made, so that the sliders start from the camera's values.
    ReadValues();
    AddButton(Button(TextId::Reset, [this] {
        m_camera.Reset();
        ReadValues();
        Refresh();
    }));
    AddButton(Button("AWB", [this] {
                  // The camera balances the colours itself, so the rows are read again to show the
                  // gains it arrived at. The button follows the red row, and is off whenever the
                  // colour gains are.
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
                // Disables gamma, saturation and the three colour gains, and the AWB button with
                // them. Exposure stays enabled, and so does the mono gain where the camera is not
                // a colour one.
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
        // Gamma is held in hundredths and only its display is scaled: 145 is shown as 1.45, while
        // the camera still gets 145.
        return slider == kGammaRow ? fmt::format("{:.2f}", value * 0.01) : fmt::format("{}", value);
    };
    // The ends of the slider come from the camera, asked for by the limits' codes. They are read
    // once, when the constructor makes the row.
    return Slider(row.label, m_values[slider], m_camera.GetAdjustment(AsCode(row.least)),
                  m_camera.GetAdjustment(AsCode(row.most)))
        .Shows(shown)
        .Named(row.name)
        .EnabledIf([this, slider] { return IsEnabled(slider); })
        .OnChange([this, slider] {
            m_camera.SetAdjustment(AsCode(DigitalRow(slider).code), m_values[slider]);
        });
}

// Exposure can be set on any camera, and the mono gain only on one without colour. The other rows
// follow m_colourRows, which the live and capture buttons switch.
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
    // Takes in the disabled rows too, with whatever the camera reports for them.
    for (int slider = 0; slider < kSliders; ++slider) {
        const DigitalSlider& row = DigitalRow(slider);
        m_video.*row.field = Stored(m_camera.GetAdjustment(AsCode(row.code)));
    }
    return true;
}

// --- A capture device's own page ---

CDevicePropertiesDlg::CDevicePropertiesDlg(DevicePropertyPages& device, PropertyPage page)
    : FormDialog{Id::Properties},
      m_device{device},
      m_page{page},
      m_opened{device.GetProperties(page)} {
    // The values share their index with m_opened. The list is filled before the layout is built
    // and must not grow later, since the sliders refer to its elements, which growing could move.
    for (const DeviceProperty& property : m_opened)
        m_values.push_back(property.value);
    SetLayout(Form{Each(static_cast<int>(m_opened.size()), [this](int n) {
        const DeviceProperty& property = m_opened[n];
        // Labels and limits come from the device itself, so the number of rows differs from device
        // to device.
        return form::Slider(property.name, m_values[n], property.minimum, property.maximum)
            .Shows([this, n] { return fmt::format("{}", m_values[n]); })
            .OnChange([this, n] { m_device.SetProperty(m_page, m_opened[n].name, m_values[n]); });
    })});
}

bool CDevicePropertiesDlg::OnCancel() {
    for (std::size_t n = 0; n < m_opened.size(); ++n) {
        // Only what differs is written: a property opened at 50 and left at 70 is set to 50 again,
        // while one moved and brought back to 50 is left alone.
        if (m_values[n] != m_opened[n].value)
            m_device.SetProperty(m_page, m_opened[n].name, m_opened[n].value);
    }
    return true;
}

void ShowDeviceProperties(CVision& camera, PropertyPage page) {
    auto* device = dynamic_cast<DevicePropertyPages*>(&camera);
    // The cast gives null for a camera without property pages, and that is tested before the page
    // is asked for. A page with no properties gets the same message instead of an empty dialog.
    if (!device || device->GetProperties(page).empty()) {
        ShowMessage(Tr(TextId::NoDeviceSettings), Buttons::Ok, Severity::Information);
        return;
    }
    CDevicePropertiesDlg dialog{*device, page};
    dialog.DoModal();
}

// --- The main window's camera commands ---

namespace {

LiveSwitch EngineLive() {
    // Holds no engine, but looks it up at each switch.
    return [](bool live) { App().AppEngine().LiveImage(live); };
}

}  // namespace

void RunCameraSettingDialog() {
    // The dialog keeps a reference to the engine's video settings, so applying it writes straight
    // into them.
    CCameraSettingDlg dialog{App().Camera(), App().Engine().GetVideo(), EngineLive()};
    dialog.DoModal();
}

void RunCameraAdjustDialog() {
    CCameraAdjustDlg dialog{App().Camera(), App().Engine().GetVideo(), EngineLive()};
    dialog.DoModal();
}

}  // namespace kep
