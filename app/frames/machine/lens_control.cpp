/*
 * Turns a chosen list index into the camera, zoom step or fixed lens behind it, and keeps the
 * engine's pixel size and the lights in line with it. FittedOptics decides anew at each call which
 * kind of optics an index refers to. The index itself lives in the settings and is reached through
 * CurLens, so the helpers and the LensControl methods share it. FillLensList has to come before a
 * selection, because OnSelectLens accepts only positions within m_lensNames. A selection applies
 * the optics, refreshes the document, and ends in SyncLens, which takes the lens back from the
 * engine and refills the selectors.
 */
#include "app/frames/machine/lens_control.h"

#include <fmt/format.h>

#include <QComboBox>
#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/command_bar.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/lens.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Names = std::vector<std::string>;

constexpr int kLensSelectorWidth = 80;
constexpr int kAveragingSelectorWidth = 53;
// The highest exponent, not a frame count: index 8 stands for 1 << 8 = 256 frames.
constexpr int kLastAveraging = 8;
constexpr double kLeastPixelSize = 1e-10;
constexpr int kFullLight = 100;
/// The light type whose levels come from a table for each lens.
constexpr int kLightsByLens = 2;
constexpr int kPlainLights = 3;

/// `Zoom/Display`; any other value shows the index.
enum LensLabel { kLabelName = 1, kLabelMagnification = 2 };

enum class Optics { Cameras, ControllerZoom, ZoomLens, FixedLenses };

// The order of the tests sets the precedence: a camera that maps points itself goes before any
// zoom, and the controller's zoom before a separate one. Fixed lenses are what remains.
Optics FittedOptics() {
    if (App().Camera().GetAdjustment(CameraAdjustment::MapsPointsItself) == 1 &&
        App().Camera().GetInputTotal() > 0)
        return Optics::Cameras;
    if (App().Motion().IfZoomEnabled())
        return Optics::ControllerZoom;
    return App().Zoom().GetType() > kZoomFixed ? Optics::ZoomLens : Optics::FixedLenses;
}

// Returns a reference into the settings, so assigning to the result changes the stored lens.
int& CurLens() {
    return App().Settings().optics.curLens;
}

// A magnification of 2.5 reads "2.5X"; the index is shown as it is, counting from 0.
std::string LabelOf(int index, const std::string& name, double magnification) {
    switch (App().Settings().zoom.display) {
    case kLabelName: return name;
    case kLabelMagnification: return fmt::format("{:.1f}X", magnification);
    default: return std::to_string(index);
    }
}

// GetSerial takes no input number, so each input is made current in turn. The input found at the
// start is put back at the end; otherwise listing would leave the last camera selected.
Names CameraSerials(CVision& camera) {
    Names serials;
    const int current = camera.GetInput();
    for (int input = 0; input < camera.GetInputTotal(); ++input) {
        camera.ChangeInput(input);
        serials.push_back(camera.GetSerial());
    }
    camera.ChangeInput(current);
    return serials;
}

Names ControllerZoomSteps(const CMotion& motion) {
    const auto [least, most] = motion.GetZoomMagRange();
    // A range of 1 to 5 in 4 steps gives 1 per step, so lens 2 is labelled 3.0X. With no steps
    // reported, 1.0 avoids dividing by zero.
    const double step = motion.GetZoomSteps() > 0 ? (most - least) / motion.GetZoomSteps() : 1.0;
    Names names;
    for (int lens = 0; lens < motion.GetZoomLens(); ++lens)
        names.push_back(LabelOf(lens, motion.GetZoomLensName(lens), least + lens * step));
    return names;
}

Names ZoomLensSteps(const CZoom& zoom) {
    Names names;
    for (int index = 0; index < zoom.GetTotalLens(); ++index) {
        if (const CLens* lens = zoom.GetLens(index))
            names.push_back(LabelOf(index, lens->name, zoom.GetMag(index)));
    }
    return names;
}

Names FixedLensNames(const OpticsSettings& optics) {
    Names names;
    // The count comes from the settings, so it is capped at the table's size to keep the loop
    // inside the array.
    for (int lens = 0; lens < std::min(optics.totalLens, kLensTableSize); ++lens)
        names.push_back(optics.lenses[lens].name);
    return names;
}

Names ListLenses(Optics optics) {
    switch (optics) {
    case Optics::Cameras: return CameraSerials(App().Camera());
    case Optics::ControllerZoom: return ControllerZoomSteps(App().Motion());
    case Optics::ZoomLens: return ZoomLensSteps(App().Zoom());
    case Optics::FixedLenses: break;
    }
    return FixedLensNames(App().Settings().optics);
}

void MoveZoom(int lens) {
    if (App().Motion().IfZoomEnabled())
        App().Motion().ChangeZoomLens(lens);
    else
        App().Zoom().MoveToLens(lens);
}

/// Where the zoom really stands. One that does not know goes to its first step.
int FindZoomStep() {
    // A negative index means that the position is unknown; the zoom is then sent to step 0, and 0
    // is returned.
    const int lens = App().Motion().IfZoomEnabled() ? App().Motion().GetZoomCurLens()
                                                    : App().Zoom().GetCurLensIndex();
    if (lens < 0)
        MoveZoom(0);
    return std::max(lens, 0);
}

void SetPixelSize(double x, double y) {
    CONTROL_STRUCT& control = App().Engine().GetControl();
    control.pixelX = x;
    control.pixelY = y;
}

/// Whatever level is asked for, the engine then takes the lens's own.
void UseLightsOfLens() {
    CEngine& engine = App().Engine();
    if (engine.GetControl().lightType != kLightsByLens)
        return;
    for (int light = 0; light < kPlainLights; ++light)
        engine.SetLight(light, 0);
}

/// The light that a pixel gathers goes with the area that it covers.
void CompensateLights(double oldPixel, double newPixel) {
    // A pixel size of practically zero would blow up the division, so the levels then stay as they
    // are, while the refresh below still takes place.
    if (std::abs(newPixel) > kLeastPixelSize) {
        CMotion& motion = App().Motion();
        // Going from a pixel of 0.010 to 0.005 gives a gain of 4: level 20 becomes 80, and level
        // 30 would be 120 but stops at 100.
        const double gain = (oldPixel / newPixel) * (oldPixel / newPixel);
        const auto scaled = [gain](int level) {
            return round_to_int(std::clamp<double>(level * gain, 0, kFullLight));
        };
        motion.SetLightTop(scaled(motion.GetLightTop()));
        motion.SetLightAux(scaled(motion.GetLightAux()));
        motion.SetLightBot(scaled(motion.GetLightBot()));
    }
    // Comes after the scaling, so that with lights set by lens the table's levels have the last
    // word.
    UseLightsOfLens();
    App().MainFrame().RefreshLightDialog();
    App().Document().InvalidateView(Pane::Lighting);
}

void ChangeCamera(int input) {
    CVision& camera = App().Camera();
    camera.ChangeInput(input);
    camera.Initialization(true, 1);
    // Read after the switch, so that the scale and ratio are those of the new camera.
    SetPixelSize(camera.GetScale(), camera.GetRatio());
}

void ChangeZoom(int lens) {
    const CONTROL_STRUCT& control = App().Engine().GetControl();
    const CMotion& motion = App().Motion();
    const CZoom& zoom = App().Zoom();
    // Copied before the move, because control refers to the engine's live structure and
    // SetPixelSize overwrites pixelX in it.
    const double oldPixel = control.pixelX;
    MoveZoom(lens);

    const bool driven = motion.IfZoomEnabled();
    // A size of zero or less is not taken over; the pixel size in the control structure is then
    // left alone.
    if (const double pixelX = driven ? motion.GetZoomPixelX() : zoom.GetCurPixelX(); pixelX > 0)
        SetPixelSize(pixelX, driven ? motion.GetZoomPixelY() : zoom.GetCurPixelY());
    if (control.autoZoomLighting)
        CompensateLights(oldPixel, control.pixelX);
}

/// The slot stays chosen, so that it can be calibrated.
void WarnIfUncalibrated() {
    if (const LensCalibration* lens = App().Settings().optics.CurrentLens();
        lens && !lens->IsCalibrated())
        ShowMessage(fmt::format("The lens {} is not calibrated.", lens->name), Buttons::Ok,
                    Severity::Warning);
}

void ShowNewLens() {
    App().Document().ApplyLensSettings();
    App().Document().UpdateAllViews(Hint::Display);
}

}  // namespace

void LensControl::FillLensList() {
    const Optics optics = FittedOptics();
    m_lensNames = ListLenses(optics);
    // An empty list gives 0 rather than -1, which keeps the range of the clamp below valid.
    const int last = std::max(static_cast<int>(m_lensNames.size()) - 1, 0);
    // For a zoom, the step reported by the hardware replaces the stored index before the selectors
    // are filled.
    if (optics == Optics::ControllerZoom || optics == Optics::ZoomLens) {
        CurLens() = FindZoomStep();
        UseLightsOfLens();
    }
    CurLens() = std::clamp(CurLens(), 0, last);
    if (optics == Optics::FixedLenses)
        App().Engine().SetZoomIndex(CurLens());

    for (QComboBox* selector : m_selectors)
        FillSelector(*selector, m_lensNames, CurLens());
    if (App().Motion().GetSetting(MotionSetting::LensOutput) > 0)
        App().Motion().Outport(kLensPort, CurLens(), 1);
    // Applies the stored averaging again, which also brings it into range and passes it to a
    // camera that averages itself.
    if (m_averagingSelector)
        OnSelectAveraging(App().Settings().vision.averageNumber);
}

void LensControl::OnSelectLens(int index) {
    // A combo box without a selection has index -1; that, or an index past the list, changes
    // nothing.
    if (index < 0 || index >= std::ssize(m_lensNames))
        return;
    // Set before the switch, since UseCurrentLens and WarnIfUncalibrated take no index and rely on
    // the current lens.
    CurLens() = index;
    switch (FittedOptics()) {
    case Optics::Cameras: ChangeCamera(index); break;
    case Optics::ControllerZoom:
    case Optics::ZoomLens: ChangeZoom(index); break;
    case Optics::FixedLenses:
        App().Document().UseCurrentLens();
        App().Engine().SetZoomIndex(index);
        WarnIfUncalibrated();
        break;
    }
    if (App().Document().GetImageMode() == ImageMode::CadOverlay)
        App().Document().SendViewMessage(&ImageViewRole::RedrawCadOverlay);
    ShowNewLens();
    SyncLens(false);
}

// Both directions end in FillLensList, so with a zoom fitted the final index is the step that the
// zoom reports, even after a move.
void LensControl::SyncLens(bool move) {
    if (move) {
        App().Engine().SetCurLens(CurLens());
        MoveZoom(CurLens());
    } else {
        CurLens() = App().Engine().GetCurLens();
    }
    FillLensList();
}

void LensControl::SelectProgramLens(double pixelX, double pixelY) {
    m_keptLens = CurLens();
    // The last row that is both listed and inside the table: 4 names give row 3. That row's pixel
    // sizes are overwritten in the settings. An empty list gives -1, and no lens is changed.
    const int last = std::min(static_cast<int>(m_lensNames.size()), kLensTableSize) - 1;
    if (last < 0)
        return;
    LensCalibration& lens = App().Settings().optics.lenses[last];
    lens.pixelX = pixelX;
    lens.pixelY = pixelY;
    UseTableLens(last);
}

// In m_keptLens, -1 means that nothing is kept, and going back then has no effect.
void LensControl::RestoreLens(bool goBack) {
    if (!goBack)
        m_keptLens = -1;
    else if (m_keptLens >= 0)
        UseTableLens(m_keptLens);
}

void LensControl::UseTableLens(int index) {
    CurLens() = index;
    for (QComboBox* selector : m_selectors)
        selector->setCurrentIndex(index);
    App().Document().UseCurrentLens();
    ShowNewLens();
}

void LensControl::OnSelectAveraging(int index) {
    // Limits a stored value as well as a chosen one: 12 becomes 8, and -1 becomes 0.
    index = std::clamp(index, 0, kLastAveraging);
    App().Settings().vision.averageNumber = index;
    CVision& camera = App().Camera();
    if (camera.GetAdjustment(CameraAdjustment::AveragesItself) > 0)
        camera.SetAdjustment(CameraAdjustment::AveragingIndex, index);
    if (m_averagingSelector)
        m_averagingSelector->setCurrentIndex(index);
}

QWidget* LensControl::MakeLensSelector() {
    // The emplaced pointer is both stored and returned, so that FillLensList can keep several
    // selectors alike. The callback captures this, so the LensControl must outlive its selectors.
    return m_selectors.emplace_back(
        MakeSelector(kLensSelectorWidth, [this](int index) { OnSelectLens(index); }));
}

QWidget* LensControl::MakeAveragingSelector() {
    m_averagingSelector =
        MakeSelector(kAveragingSelectorWidth, [this](int index) { OnSelectAveraging(index); });
    // An item's position is its averaging index, so the items must run without gaps from 1 to 256.
    for (int index = 0; index <= kLastAveraging; ++index)
        m_averagingSelector->addItem(QString::number(1 << index));
    return m_averagingSelector;
}

}  // namespace kep
