/*
 * Implements three setup pages: one for analogue video, one for a digital camera and one for a
 * capture device that names its own devices and formats. They reach the camera through numbered
 * adjustments, which are read and written with the same pair of calls. On the first two pages many
 * controls act on the camera at once, while the third waits for OnApply. OnApply fills the
 * engine's video record, and Store, where a page has it, writes the program settings.
 */
#include "app/setup/system/camera_pages.h"

#include <algorithm>
#include <chrono>

#include "app/frames/machine/camera_dialogs.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/digital_camera.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/machine/camera_settings.h"
#include "engine/engine.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

using std::chrono::milliseconds;

// --- analogue video ---------------------------------------------------------------------------

constexpr CameraAdjustment kVideoLevels[] = {
    CameraAdjustment::Brightness, CameraAdjustment::Contrast,  CameraAdjustment::Saturation,
    CameraAdjustment::Hue,        CameraAdjustment::Sharpness,
};
// The index of Sharpness in kVideoLevels, so it has to follow any reordering there.
constexpr int kSharpness = 4;
constexpr int kGrabberWithSharpness = 2;
constexpr int kRgbFormat = 3;
constexpr int kRgbWithGreenSync = 4;
constexpr int kRefreshingKinds[] = {10, 20};
constexpr int kRgbGrabbers[] = {2, 7, 8};
constexpr int kChannels = 8;
constexpr int kAveragingChoices = 9;
// Grabbers that lack one of the standards or signal types, or call S Video Y/C.
constexpr int kGrabberNamingYC = 4;
constexpr int kGrabberWithoutRS170 = 5;
constexpr int kGrabberWithoutNTSC = 6;
constexpr int kGrabberWithoutComposite = 7;
constexpr int kKindWithoutPAL = 6;
/// The overlay type, and the camera's drawing mode, of a camera that draws the tools itself.
constexpr int kCameraOverlay = 2;

bool IsOneOf(int value, std::span<const int> values) {
    return std::ranges::find(values, value) != values.end();
}

// --- digital camera ---------------------------------------------------------------------------

using namespace digital_camera;

/// The sliders, in the order of the page's levels.
constexpr int kLevelParameters[] = {kExposure,  kGamma,    kSaturation, kRedGain,
                                    kGreenGain, kBlueGain, kMonoGain};
// Each value indexes both kLevelParameters and m_levels, so the orders must match: kGammaLevel is
// 1, and entry 1 of the parameters is kGamma.
enum Level {
    kExposureLevel,
    kGammaLevel,
    kSaturationLevel,
    kRedLevel,
    kGreenLevel,
    kBlueLevel,
    kMonoLevel
};

/// The level at which a single automatic exposure aims.
constexpr int kExposureTarget = 80;
constexpr int kClockingCamera = 20;
constexpr milliseconds kModeSettle{100};

// Bits of the stored Remember word and of the automatic modes' word.
constexpr std::uint16_t kRemembers = 1, kFlips = 2, kMirrors = 4;
// setting3 holds the sum of these bits: 5 means automatic white balance and automatic gain.
constexpr std::uint16_t kWhiteBalanceBit = 1, kExposureBit = 2, kGainBit = 4, kCoolingBit = 8,
                        kMonoBit = 16;

// --- capture lists ----------------------------------------------------------------------------

/// The numbered parameters through which the camera layer lists its devices and resolutions.
enum CaptureLists : int {
    kListFormat = 125,  ///< the resolution chosen
    kListZoom = 121,
    kListCount = 200,  ///< read: how many lists; set: which strings GetString gives
    kDeviceCount = 201,
    kFormatCount = 202,
    kOffersPages = 205,  ///< and the two after it: the device's, the stream's and the crossbar's
    kThirdList = 110,    ///< set: which strings GetString gives of the third list
    kThirdCount = 113,   ///< read: how many entries the third list has; as a mode, its entries
};
// The value written to kThirdList to ask for titles. It equals that parameter's own number, but
// here it serves as a mode, as kThirdCount does for the entries.
constexpr int kThirdTitle = 110;
enum StringPage { kTitles = 0, kDeviceNames = 1, kFormatNames = 2 };

}  // namespace

// The camera's type and kind are read once, so which standards and signal types are shown stays
// fixed for the life of the page. The members bound here get their values in Load.
CSysVideoPage::CSysVideoPage(const SetupContext& context)
    : CSetupPage{TextId::Video},
      m_camera{context.camera},
      m_video{context.engine.GetVideo()},
      m_secondCamera{context.settings.IsSmallModel()},
      m_machine{context.settings.Machine()} {
    const int type = m_camera.GetType();
    // A camera that reports no inputs still gets one entry, and one that reports twelve gets
    // eight.
    const int channels = std::clamp(m_camera.GetInputTotal(), 1, kChannels);
    const int kind = m_camera.GetClearType();
    const bool rgb = IsOneOf(type, kRgbGrabbers);
    // The handler runs long after the constructor has returned, so it captures the index by value.
    // The same index picks the level's member and its entry in kVideoLevels.
    const auto slider = [this](Phrase caption, int which) {
        return Slider(caption, m_levels.at(which), 0, 100).OnChange([this, which] {
            OnLevel(which);
        });
    };
    SetLayout(Row{
        Column{
            Form{
                Choice(EngineText::Camera, m_input, Entries::Numbers(1, channels)).OnChange([this] {
                    OnInput();
                }),
                Choice(Phrase(EngineText::Camera) + " 2", m_secondInput,
                       Entries::Numbers(1, channels))
                    .Named(Phrase("SecondCamera"))
                    .ShownIf(&m_secondCamera),
                Field(Id::Name, m_name).Width(16),
            },
            Group{Id::Standard, Column{Radio("NTSC", m_standard, 0).OnChange([this] {
                                           m_camera.SetStandard(m_standard);
                                           m_changed = true;
                                       }),
                                       Radio("PAL", m_standard, 1)
                                           .OnChange([this] {
                                               m_camera.SetStandard(m_standard);
                                               m_changed = true;
                                           })
                                           .ShownIf(kind != kKindWithoutPAL)}}
                .ShownIf(type != kGrabberWithoutNTSC),
            Group{
                Id::Input,
                Column{
                    Radio("Composite", m_format, 0)
                        .OnChange([this] { OnFormat(); })
                        .ShownIf(type != kGrabberWithoutComposite),
                    Radio(type == kGrabberNamingYC ? "Y/C" : "S Video", m_format, 1)
                        .OnChange([this] { OnFormat(); })
                        .ShownIf(type != kGrabberWithoutComposite),
                    Radio("RS170", m_format, 2)
                        .OnChange([this] { OnFormat(); })
                        .ShownIf(type != kGrabberWithoutRS170),
                    Radio("RGB", m_format, kRgbFormat)
                        .OnChange([this] { OnFormat(); })
                        .ShownIf(rgb),
                    Check(Id::GreenSync, m_greenSync).OnChange([this] { OnFormat(); }).ShownIf(rgb),
                }},
            Stretch(),
        },
        Column{
            slider(Id::Brightness, 0),
            slider(Id::Contrast, 1),
            slider(Id::Saturation, 2),
            slider(Id::Hue, 3),
            slider(Id::Sharpness, kSharpness).ShownIf(type == kGrabberWithSharpness),
            Row{Check(Id::Remember, m_remember), Button(TextId::Reset, [this] { OnReset(); })},
            Form{
                Field(Id::RefreshInterval, m_refreshInterval)
                    .Digits(1)
                    .Unit("S")
                    .ShownIf(IsOneOf(kind, kRefreshingKinds)),
                Choice(TextId::Averaging, m_averaging,
                       {"1", "2", "4", "8", "16", "32", "64", "128", "256"})
                    .ShownIf(Averages()),
            },
            Check("DirectX", m_cameraOverlay)
                .Named(Phrase("CameraOverlay"))
                .ShownIf(OffersOverlay()),
            Stretch(),
        },
    });
}

// Both the camera and the machine must allow averaging. Store asks this too, so that a choice
// which was not shown changes neither the settings nor the camera.
bool CSysVideoPage::Averages() const {
    return m_camera.GetAdjustment(CameraAdjustment::AveragesItself) > 0 &&
           m_machine.LetsGrabberAverage();
}

// Read, this adjustment tells whether the camera can draw the tools itself; written by Store, it
// switches the drawing on with 2 or off with 0.
bool CSysVideoPage::OffersOverlay() const {
    return m_camera.GetAdjustment(CameraAdjustment::DrawsHandles) > 0;
}

// The camera is reset first and its levels are read afterwards, so the sliders show the values it
// now reports. Setting m_changed lets OnCancel bring the earlier levels back.
void CSysVideoPage::OnReset() {
    m_camera.Reset();
    for (std::size_t n = 0; n < m_levels.size(); ++n)
        m_levels[n] = m_camera.GetAdjustment(kVideoLevels[n]);
    m_changed = true;
}

// Joins two controls into the camera's one format number: RGB, 3, becomes 4 with the green sync
// box ticked. With any other signal type the box has no effect, so Composite stays 0.
int CSysVideoPage::CameraFormat() const {
    return m_format == kRgbFormat && m_greenSync ? kRgbWithGreenSync : m_format;
}

// One name field serves all inputs, and m_shownInput remembers whose name is in it. Going from
// input 0 to input 2 first puts the typed name away under 0 and then fetches that of 2; in the
// other order the typed name would be lost.
void CSysVideoPage::OnInput() {
    m_names.at(m_shownInput) = m_name;
    m_shownInput = m_input;
    m_name = m_names.at(m_input);
    m_camera.ChangeInput(m_input);
    m_changed = true;
}

void CSysVideoPage::OnFormat() {
    m_camera.SetFormat(CameraFormat());
    m_changed = true;
}

void CSysVideoPage::OnLevel(int which) {
    m_camera.SetAdjustment(kVideoLevels[which], m_levels.at(which));
    // Reading the level back makes the slider show what the camera holds, should it differ from
    // the value asked for.
    m_levels.at(which) = m_camera.GetAdjustment(kVideoLevels[which]);
    m_changed = true;
}

// Takes the present state from the camera and the settings, and keeps the copies to which OnCancel
// returns. Clearing m_changed at the end marks the camera as untouched by the page.
void CSysVideoPage::Load(const SetupContext& context) {
    m_names = context.settings.vision.cameras;
    // The limits keep an odd input number from reaching the name lookup: 9 becomes 7, and -1
    // becomes 0.
    m_input = m_shownInput = m_inputBefore = std::clamp(m_camera.GetInput(), 0, kChannels - 1);
    m_name = m_names.at(m_input);
    m_standard = m_standardBefore = std::clamp(m_camera.GetStandard(), 0, 5);
    m_formatBefore = std::clamp(m_camera.GetFormat(), 0, 7);
    // Format 4 has no radio button of its own and selects RGB, while m_formatBefore keeps the 4
    // for OnCancel.
    m_format = m_formatBefore == kRgbWithGreenSync ? kRgbFormat : m_formatBefore;
    for (std::size_t n = 0; n < m_levels.size(); ++n)
        m_levels[n] = m_levelsBefore[n] = m_camera.GetAdjustment(kVideoLevels[n]);
    m_remember = (m_video.remember & kRemembers) != 0;
    m_greenSync = context.settings.vision.greenSync;
    m_refreshInterval = context.settings.vision.refreshInterval;
    m_secondInput = context.settings.vision.camera2Input;
    // This is the index in the list and not the number of images: index 3 stands for 8.
    m_averaging = std::clamp(context.settings.vision.averageNumber, 0, kAveragingChoices - 1);
    m_cameraOverlay = m_overlayBefore = context.engine.GetControl().overlayType == kCameraOverlay;
    m_changed = false;
}

// Fills the engine's video record. The five levels come from the camera and not from the sliders,
// so the record holds what is really in force.
bool CSysVideoPage::OnApply() {
    // Only the Remember bit is touched; the flip and mirror bits share this word and have to
    // survive.
    m_video.remember =
        m_remember ? (m_video.remember | kRemembers) : (m_video.remember & ~kRemembers);
    m_video.camera = static_cast<std::uint16_t>(m_input);
    m_video.standard = static_cast<std::uint16_t>(m_standard);
    m_video.input = static_cast<std::uint16_t>(m_format);
    m_video.hue = static_cast<std::uint16_t>(m_camera.GetAdjustment(CameraAdjustment::Hue));
    m_video.saturation =
        static_cast<std::uint16_t>(m_camera.GetAdjustment(CameraAdjustment::Saturation));
    m_video.brightness =
        static_cast<std::uint16_t>(m_camera.GetAdjustment(CameraAdjustment::Brightness));
    m_video.contrast =
        static_cast<std::uint16_t>(m_camera.GetAdjustment(CameraAdjustment::Contrast));
    m_video.sharpness =
        static_cast<std::uint16_t>(m_camera.GetAdjustment(CameraAdjustment::Sharpness));
    return true;
}

// Controls on this page have already acted on the camera, so cancelling has to undo them there.
// Names, averaging and the overlay need no undoing, since they leave the page only in Store. If no
// control has reached the camera, it is left alone.
void CSysVideoPage::OnCancel() {
    if (!m_changed)
        return;
    for (std::size_t n = 0; n < m_levels.size(); ++n)
        m_camera.SetAdjustment(kVideoLevels[n], m_levelsBefore[n]);
    m_camera.ChangeInput(m_inputBefore);
    m_camera.SetStandard(m_standardBefore);
    m_camera.SetFormat(m_formatBefore);
}

void CSysVideoPage::Store(SetupContext& context) const {
    VisionSettings& vision = context.settings.vision;
    vision.cameras = m_names;
    // OnInput puts a name away only when the input changes, so the one still in the field has to
    // be added here or its last edit would be lost.
    vision.cameras.at(m_shownInput) = m_name;
    vision.refreshInterval = m_refreshInterval;
    vision.greenSync = m_greenSync;
    if (m_secondCamera)
        vision.camera2Input = m_secondInput;
    if (Averages()) {
        vision.averageNumber = m_averaging;
        m_camera.SetAdjustment(CameraAdjustment::AveragingIndex, m_averaging);
    }
    // Written only when the box has changed. An overlay type of 1, for example, shows as an
    // unticked box and would otherwise be replaced by 0 on every OK.
    if (OffersOverlay() && m_cameraOverlay != m_overlayBefore) {
        const int overlay = m_cameraOverlay ? kCameraOverlay : 0;
        context.engine.GetControl().overlayType = overlay;
        m_camera.SetAdjustment(CameraAdjustment::DrawsHandles, overlay);
    }
}

CSysCameraPage::CSysCameraPage(const SetupContext& context)
    : CSetupPage{EngineText::Camera}, m_engine{context.engine}, m_camera{context.camera} {
    std::vector<std::string> sizes;
    // An entry's index is the input number later given to ChangeInput, so each input must add
    // exactly one entry. Input 0 gets a word instead of dimensions when the camera reports no
    // sizes. The width and height parameters are numbered consecutively by input.
    for (int n = 0; n < std::max(m_camera.GetInputTotal(), 1); ++n) {
        if (n == 0 && Offers(kHasSizes) <= 0)
            sizes.push_back(Offers(kAutoExposure) > 0 ? "Video" : Tr(Id::Fit));
        else
            sizes.push_back(std::to_string(Offers(kSizeWidth + n)) + " x " +
                            std::to_string(Offers(kSizeHeight + n)));
    }
    const bool colour = m_camera.IsColorImage();
    // A level's limits lie at fixed offsets from its own parameter number, except for gamma, whose
    // limits have parameters of their own.
    const auto slider = [this](Phrase caption, int which) {
        const int parameter = kLevelParameters[which];
        const bool gamma = parameter == kGamma;
        return Slider(caption, m_levels.at(which),
                      Offers(gamma ? kGammaLowest : parameter + kLowestOffset),
                      Offers(gamma ? kGammaHighest : parameter + kHighestOffset))
            .Shows([this, which] { return LevelText(which); })
            .OnChange([this, which, parameter] {
                // All levels are read again, not just this one, so that the other sliders follow
                // if the camera moves them as well.
                Set(parameter, m_levels.at(which));
                ReadLevels();
            });
    };
    const auto corner = [](Id vertical, Id side) { return Phrase(vertical) + "-" + side; };
    const bool manualColour = colour;
    // What the camera offers is asked once, here, and decides what is shown. The enabling
    // functions are asked again later, so ticking AEC disables the exposure slider and its button.
    // Parameters named Lacks work the other way round: 0 means that the camera has the feature.
    // Size, rate, refresh interval, Remember and Preview have no change handler and wait for
    // OnApply or Store.
    SetLayout(Row{
        Column{
            Form{
                Choice(Id::Size, m_size, sizes),
                Choice(Id::Clocking, m_clock, {"24 Mhz", "16 Mhz", "12 Mhz", "8 Mhz"})
                    .OnChange([this] { Set(kClock, m_clock); })
                    .ShownIf(m_camera.GetType() == kClockingCamera),
                Choice(
                    Id::Lighting, m_lighting,
                    {TextId::Daylight, TextId::Fluorescent, TextId::Incandescent, TextId::Halogen})
                    .OnChange([this] { Set(kLightingKind, m_lighting); })
                    .ShownIf(Offers(kOffersLighting) > 0),
                Choice(Id::Zoom, m_zoom,
                       {TextId::None, corner(Id::Top, Id::Left), corner(Id::Top, Id::Right),
                        corner(Id::Bottom, Id::Left), corner(Id::Bottom, Id::Right)})
                    .OnChange([this] { Set(kZoomRegion, m_zoom); })
                    .ShownIf(Offers(kOffersZoom) > 0),
                Field(Id::MaxRate, m_maxRate).Unit("/S").ShownIf(Offers(kOffersRate) > 0),
                Field(Id::RefreshInterval, m_refreshInterval).Digits(1).Unit("S"),
            },
            Row{Check(Id::Remember, m_remember),
                Check(Id::Flip, m_flip).OnChange([this] { Set(kFlip, m_flip); }),
                Check(Id::Mirror, m_mirror).OnChange([this] { Set(kMirror, m_mirror); })},
            Row{Check("AEC", m_autoExposure)
                    .OnChange([this] { Set(kAutoExposure, m_autoExposure); })
                    .ShownIf(Offers(kOffersAutoExposure) > 0),
                Check("AWB", m_autoWhiteBalance)
                    .OnChange([this] { Set(kAutoWhiteBalance, m_autoWhiteBalance); })
                    .ShownIf(Offers(kOffersAutoWhiteBalance) > 0),
                Check("AGC", m_autoGain)
                    .OnChange([this] { Set(kAutoGain, m_autoGain); })
                    .ShownIf(Offers(kOffersAutoGain) > 0)},
            Row{Check(Id::Cooling, m_cooling)
                    .OnChange([this] { Set(kCooling, m_cooling); })
                    .ShownIf(Offers(kOffersCooling) > 0),
                Check(Id::ToMono, m_toMono)
                    .OnChange([this] { Set(kMonoConversion, m_toMono); })
                    .ShownIf(Offers(kMonoConversion) > 0),
                Check(Id::Preview, m_preview).ShownIf(Offers(kOffersPreview) > 0)},
            Stretch(),
        },
        Column{
            Row{slider(Id::Exposure, kExposureLevel).EnabledIf([this] { return !m_autoExposure; }),
                Button(Id::Auto, [this] { AutoExposureNow(); })
                    .EnabledIf([this] { return !m_autoExposure; })
                    .ShownIf(Offers(kLacksExposureNow) == 0)
                    .Named(Phrase("AutoExposureNow"))},
            slider(Id::Gamma, kGammaLevel).EnabledIf(colour).ShownIf(Offers(kLacksGamma) == 0),
            slider(Id::Saturation, kSaturationLevel)
                .EnabledIf(colour)
                .ShownIf(Offers(kLacksSaturation) == 0),
            Row{Column{
                    slider(TextId::Red, kRedLevel),
                    slider(TextId::Green, kGreenLevel),
                    slider(TextId::Blue, kBlueLevel),
                }
                    .EnabledIf([this, manualColour] { return manualColour && !m_autoWhiteBalance; })
                    .Named(Phrase("ColourGains")),
                Button(Id::Auto, [this] { AutoGainNow(); })
                    .EnabledIf([this] { return !m_autoWhiteBalance; })
                    .Named(Phrase("AutoGainNow"))},
            slider(Id::Mono, kMonoLevel).EnabledIf([this, colour] {
                return !colour && !m_autoWhiteBalance;
            }),
            Stretch(),
        },
    });
}

// Reads any numbered parameter, not just a capability: limits and present values such as kExposure
// come through here too. The cast carries the digital camera's own numbers through the interface
// shared with analogue video.
int CSysCameraPage::Offers(int parameter) const {
    return m_camera.GetAdjustment(static_cast<CameraAdjustment>(parameter));
}

// Acts on the camera at once; the video record is not touched until OnApply.
void CSysCameraPage::Set(int parameter, int value) {
    m_camera.SetAdjustment(static_cast<CameraAdjustment>(parameter), value);
}

void CSysCameraPage::ReadLevels() {
    for (std::size_t n = 0; n < m_levels.size(); ++n)
        m_levels[n] = Offers(kLevelParameters[n]);
}

// Gamma is held in hundredths, so 145 is shown as 1.45. The other levels appear as whole numbers.
std::string CSysCameraPage::LevelText(int which) const {
    if (which == kGammaLevel)
        return fmt::format("{:.2f}", m_levels.at(which) * 0.01);
    return std::to_string(m_levels.at(which));
}

// Asks for a single adjustment and leaves the AEC box as it is. The camera picks the new exposure,
// so the sliders have to be read again.
void CSysCameraPage::AutoExposureNow() {
    Set(kExposureNow, kExposureTarget);
    ReadLevels();
}

// The single white balance may change the colour gains, hence the new reading of the levels.
void CSysCameraPage::AutoGainNow() {
    Set(kWhiteBalanceNow, 1);
    ReadLevels();
}

// Combines two sources: size, levels and rate come from the camera, while the check boxes,
// lighting and zoom come from the engine's video record.
void CSysCameraPage::Load(const SetupContext& context) {
    const VIDEO_STRUCT& video = context.engine.GetVideo();
    m_size = m_camera.GetInput();
    // Only the camera type that shows the clock choice is asked for its clock. For the others the
    // stored value is carried along, so that OnApply writes the same one back.
    m_clock = m_camera.GetType() == kClockingCamera ? Offers(kClock) : video.setting2;
    m_remember = (video.remember & kRemembers) != 0;
    m_flip = (video.remember & kFlips) != 0;
    m_mirror = (video.remember & kMirrors) != 0;
    m_autoWhiteBalance = (video.setting3 & kWhiteBalanceBit) != 0;
    m_autoExposure = (video.setting3 & kExposureBit) != 0;
    m_autoGain = (video.setting3 & kGainBit) != 0;
    m_cooling = (video.setting3 & kCoolingBit) != 0;
    m_toMono = (video.setting3 & kMonoBit) != 0;
    m_lighting = video.setting4;
    m_zoom = video.setting5;
    ReadLevels();
    m_maxRate = Offers(kRate);
    m_refreshInterval = context.settings.vision.refreshInterval;
    m_preview = context.settings.vision.previewMode > 0;
}

// Applies the size, sends the automatic modes and then records the camera's state. The order
// matters: the levels are read last, after everything that may move them.
bool CSysCameraPage::OnApply() {
    // The image size is changed only for a different choice, and the engine is told after the
    // camera has switched.
    if (m_size != m_camera.GetInput()) {
        m_camera.ChangeInput(m_size);
        m_engine.ChangeImageSize();
    }
    VIDEO_STRUCT& video = m_engine.GetVideo();
    // The word is rebuilt from the three boxes, so Remember with Mirror gives 5 and any other bit
    // is cleared.
    video.remember = static_cast<std::uint16_t>((m_remember ? kRemembers : 0) |
                                                (m_flip ? kFlips : 0) | (m_mirror ? kMirrors : 0));
    std::uint16_t modes = 0;
    const struct {
        bool on;
        int parameter;
        std::uint16_t bit;
    } automatic[] = {{m_autoWhiteBalance, kAutoWhiteBalance, kWhiteBalanceBit},
                     {m_autoExposure, kAutoExposure, kExposureBit},
                     {m_autoGain, kAutoGain, kGainBit},
                     {m_cooling, kCooling, kCoolingBit}};
    // Every mode is sent, also when it is off, but only one that is on sets its bit and is
    // followed by the pause. Four modes switched on therefore hold the page up for at least 400
    // ms.
    for (const auto& mode : automatic) {
        Set(mode.parameter, mode.on ? 1 : 0);
        if (mode.on) {
            modes |= mode.bit;
            Sleep(kModeSettle);
        }
    }
    // Kept out of the table because no pause follows it; its bit joins the same word.
    Set(kMonoConversion, m_toMono ? 1 : 0);
    if (m_toMono)
        modes |= kMonoBit;
    video.setting3 = modes;
    video.camera = static_cast<std::uint16_t>(m_size);
    video.setting2 = static_cast<std::uint16_t>(m_clock);
    video.setting4 = static_cast<std::uint16_t>(m_lighting);
    video.setting5 = static_cast<std::uint16_t>(m_zoom);
    video.input = static_cast<std::uint16_t>(m_camera.GetFormat());
    // From here the values are read from the camera, since the automatic modes just sent may have
    // moved them away from the sliders.
    video.exposure = static_cast<std::uint16_t>(Offers(kExposure));
    video.saturation = static_cast<std::uint16_t>(Offers(kSaturation));
    video.redGain = static_cast<std::uint16_t>(Offers(kRedGain));
    video.greenGain = static_cast<std::uint16_t>(Offers(kGreenGain));
    video.blueGain = static_cast<std::uint16_t>(Offers(kBlueGain));
    video.monoGain = static_cast<std::uint16_t>(Offers(kMonoGain));
    video.gamma = static_cast<std::uint16_t>(Offers(kGamma));
    // Without this test, a rate field that was never shown would still overwrite the engine's
    // refresh limit.
    if (Offers(kOffersRate) > 0) {
        Set(kRate, m_maxRate);
        m_engine.GetControl().maxRefresh = m_maxRate;
    }
    return true;
}

void CSysCameraPage::Store(SetupContext& context) const {
    context.settings.vision.refreshInterval = m_refreshInterval;
    context.settings.vision.previewMode = m_preview ? 1 : 0;
}

// No layout is set here, because it depends on lists that OnInit first has to read from the
// camera.
CSysDShowPage::CSysDShowPage(const SetupContext& context)
    : CSetupPage{EngineText::Camera}, m_engine{context.engine}, m_camera{context.camera} {}

// GetString answers according to the mode last written, so the order of calls is fixed: write the
// title mode and fetch string 2, then write the entry mode and fetch the entries. A count of 0
// gives an empty list.
std::vector<std::string> CSysDShowPage::ThirdList(std::string& title) const {
    m_camera.SetAdjustment(static_cast<CameraAdjustment>(kThirdList), kThirdTitle);
    title = m_camera.GetString(2);
    m_camera.SetAdjustment(static_cast<CameraAdjustment>(kThirdList), kThirdCount);
    const int count = m_camera.GetAdjustment(static_cast<CameraAdjustment>(kThirdCount));
    std::vector<std::string> entries;
    for (int n = 0; n < count; ++n)
        entries.push_back(m_camera.GetString(n));
    return entries;
}

// The page has to be written before the first GetString, as it selects which strings the numbers
// refer to. The count comes from the caller; 0 gives an empty list.
std::vector<std::string> CSysDShowPage::Strings(int page, int count) const {
    m_camera.SetAdjustment(static_cast<CameraAdjustment>(kListCount), page);
    std::vector<std::string> strings;
    for (int n = 0; n < count; ++n)
        strings.push_back(m_camera.GetString(n));
    return strings;
}

// Reads all lists and present choices first and builds the layout from them last, since the
// captions, entries and number of choices come from the camera.
void CSysDShowPage::OnInit() {
    const auto read = [this](int parameter) {
        return m_camera.GetAdjustment(static_cast<CameraAdjustment>(parameter));
    };
    m_lists = read(kListCount);
    // Two strings are always asked for, whatever the number of lists, so both elements used below
    // exist.
    const std::vector<std::string> titles = Strings(kTitles, 2);
    m_deviceTitle = titles[0];
    m_formatTitle = titles[1];
    m_devices = Strings(kDeviceNames, std::max(read(kDeviceCount), 0));
    m_formats = Strings(kFormatNames, std::max(read(kFormatCount), 0));
    // The third list is queried only when the camera reports at least three; otherwise its title
    // and entries stay as they were and its choice is hidden.
    if (m_lists >= 3)
        m_thirds = ThirdList(m_thirdTitle);
    // The copies let OnApply see whether the device or the format was really changed.
    m_device = m_deviceBefore = m_camera.GetInput();
    m_format = m_formatBefore = read(kListFormat);
    m_zoom = m_engine.GetVideo().setting5;
    const auto corner = [](Id side) { return Phrase(Id::Top) + "-" + side; };
    SetLayout(Column{
        Form{
            Choice([this] { return m_deviceTitle; }, m_device, m_devices)
                .Named(Phrase("Device"))
                .ShownIf(m_lists >= 1),
            Choice([this] { return m_formatTitle; }, m_format, m_formats)
                .Named(Phrase("Format"))
                .ShownIf(m_lists >= 2),
            Choice([this] { return m_thirdTitle; }, m_third, m_thirds)
                .Named(Phrase("ThirdList"))
                .ShownIf(m_lists >= 3),
            Choice(Id::Zoom, m_zoom, {TextId::None, corner(Id::Left), corner(Id::Right)}),
        },
        Row{
            PagesButton("Capture Filter", PropertyPage::Device),
            PagesButton("Capture Pin", PropertyPage::Stream),
            PagesButton("Crossbar", PropertyPage::Crossbar),
            Stretch{},
        },
        Stretch(),
    });
}

/// Shown only when the camera offers that page of its device.
form::Item CSysDShowPage::PagesButton(const char* text, PropertyPage page) {
    // The page's number is the offset from kOffersPages, so page 1 is asked for under 206.
    const auto parameter = static_cast<CameraAdjustment>(kOffersPages + static_cast<int>(page));
    const bool offered = m_camera.GetAdjustment(parameter) != 0;
    // The answer is captured by value, so the camera is not asked again each time the condition is
    // evaluated.
    return Button(text, [this, page] { ShowDeviceProperties(m_camera, page); }).ShownIf([offered] {
        return offered;
    });
}

bool CSysDShowPage::OnApply() {
    VIDEO_STRUCT& video = m_engine.GetVideo();
    // Selecting the input is skipped when neither choice has moved. A new format alone is enough
    // to select it again, even with the same device.
    if (m_device != m_deviceBefore || m_format != m_formatBefore) {
        // The format is written before ChangeInput, so it is already set when the device is
        // selected.
        m_camera.SetAdjustment(static_cast<CameraAdjustment>(kListFormat), m_format);
        m_camera.ChangeInput(m_device);
        video.camera = static_cast<std::uint16_t>(m_device);
        video.input = static_cast<std::uint16_t>(m_format);
    }
    // Zoom does not depend on the test above and is recorded and sent on every OK.
    video.setting5 = static_cast<std::uint16_t>(m_zoom);
    m_camera.SetAdjustment(static_cast<CameraAdjustment>(kListZoom), m_zoom);
    return true;
}

}  // namespace kep
