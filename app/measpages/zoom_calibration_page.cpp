/*
 * Calibrates the zoom steps by dividing the known size of a standard by its measured size in
 * pixels. The page edits a copy of one step, m_values, beside the new pixel sizes and one light
 * level; KeepShownStep gathers these and puts them into the step table, which OnSave writes to
 * file. Calibrate works on the shown step at once. The automatic pass instead runs from a timer,
 * as a small state machine held in m_autoStep, and writes its pixel sizes straight to the table.
 */
#include "app/measpages/zoom_calibration_page.h"

#include <chrono>

#include "app/measpages/rect_calibration.h"
#include "app/measpages/result_rows.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/steps/move_task.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using namespace std::chrono_literals;
// This must match the number of levels OnGetLight fills in: top, bottom and auxiliary, in that
// order.
constexpr int kLightSlots = 3;
/// What may be typed as a size or a pixel size, in display units.
constexpr double kLeastTyped = 1e-12;
constexpr double kMostTyped = 1e9;

// Zero is refused as well as an empty result, because both extents are used as divisors.
bool IsMeasured(const std::optional<TargetSize>& size) {
    return size && size->x > 0 && size->y > 0;
}

}  // namespace

CCalibrateZoomPage::CCalibrateZoomPage(CEngine& engine, CMotion& motion, ZoomSteps& steps,
                                       LensOffsetCalibration& lens)
    : FormPage{Id::Zoom},
      m_calculateOffset{lens.calculate},
      m_reference{lens.referenceChoice},
      m_engine{engine},
      m_motion{motion},
      m_steps{steps},
      m_lens{lens} {
    // The configured lens position may lie outside this table, in which case the page starts at
    // step 0. m_step must be settled before Show reads the table with it.
    m_step = App().Settings().optics.curLens;
    if (m_step < 0 || m_step >= steps.Count())
        m_step = 0;
    Show(m_step);
    // The timer runs for as long as the page does; AutoTick returns at once while no automatic
    // pass is waiting.
    Every(100ms, [this] { AutoTick(); });
}

// Loads a step from the table over whatever the page holds, so a caller that wants to keep typed
// values must call KeepShownStep first. A step the table lacks shows as a default ZoomStep. The
// selected light slot stays the same, and its level is read from the new step.
void CCalibrateZoomPage::Show(int step) {
    m_shownStep = step;
    m_offsetDigits = kStoredDigits;
    m_values = m_steps.Get(step).value_or(ZoomStep{});
    m_newPixelX = m_values.pixelX;
    m_newPixelY = m_values.pixelY;
    m_shownSlot = m_lightSlot;
    m_lightLevel = m_values.lights[m_lightSlot];
}

void CCalibrateZoomPage::TakeLightLevel() {
    // m_shownSlot is used because m_lightSlot may already name the newly picked source, while
    // m_lightLevel still belongs to the old one.
    m_values.lights[m_shownSlot] = static_cast<std::uint16_t>(m_lightLevel);
}

// With 80 typed for slot 0 and slot 2 then picked, 80 goes into lights[0] first, and only then
// does the field take lights[2]. In the other order the typed level would be lost.
void CCalibrateZoomPage::OnLightingChange() {
    TakeLightLevel();
    m_shownSlot = m_lightSlot;
    m_lightLevel = m_values.lights[m_lightSlot];
}

void CCalibrateZoomPage::OnGetLight() {
    m_values.lights = {static_cast<std::uint16_t>(m_motion.GetLightTop()),
                       static_cast<std::uint16_t>(m_motion.GetLightBot()),
                       static_cast<std::uint16_t>(m_motion.GetLightAux())};
    // The field must follow the levels just read, or the next TakeLightLevel would put the old
    // figure back over the selected slot.
    m_lightLevel = m_values.lights[m_lightSlot];
}

// Both conditions matter: the tool must be round, and so must the standard of the shown step.
// OnCalibrate asks this again before it takes an offset.
bool CCalibrateZoomPage::CanUseSelectedArea() const {
    const ToolType tool = m_engine.GetToolID();
    return (tool == ToolType::Circle || tool == ToolType::Ellipse) && m_values.standard == kCircle;
}

std::optional<TargetSize> CCalibrateZoomPage::Measure(int standard) {
    TargetSize size;
    CalibrationTarget target{m_engine};
    if (standard == kCircle && CanUseSelectedArea() && m_withinArea) {
        const auto byTool = MeasureTargetByTool(m_engine);
        if (!IsMeasured(byTool)) {
            ShowMessage(Tr(TextId::CalibrationFails), Buttons::Ok, Severity::Warning);
            return std::nullopt;
        }
        return byTool;
    }
    // The finders have said why they failed.
    const bool found =
        standard == kCircle ? target.FindCircleTarget(size) : target.FindRectTarget(size);
    if (!found)
        return std::nullopt;
    return size;
}

bool CCalibrateZoomPage::OnCalibrate() {
    m_status.clear();
    m_lens.offsets[0] = m_lens.offsets[1] = 0;
    const std::optional<TargetSize> measured = Measure(m_values.standard);
    if (!measured)
        return false;
    // A size of 0.5 inch that spans 400 pixels gives 0.5 / 400 = 0.00125 inch per pixel. Only a
    // rectangle has a height of its own; a square or a circle uses sizeX for both axes.
    const double pixelX = m_values.sizeX / measured->x;
    const double pixelY =
        (m_values.standard == kRectangle ? m_values.sizeY : m_values.sizeX) / measured->y;
    // A calibration that fails its own check keeps nothing.
    if (PixelRatioExceedsLimit(App().Settings().optics, pixelX, pixelY)) {
        ShowMessage(Tr(TextId::PixelRatioExceedsLimit), Buttons::Ok, Severity::Warning);
        return false;
    }
    m_newPixelX = pixelX;
    m_newPixelY = pixelY;
    // The offset is taken only when the operator's tool gave the size. The new pixel sizes have to
    // be set before this call, since TakeOffset measures with them.
    if (CanUseSelectedArea() && m_withinArea && m_calculateOffset)
        TakeOffset();

    // The table changes in memory at once, while the file waits for OnSave. m_values keeps the
    // former pixel size, so the Old row still shows it for comparison.
    m_steps.SetPixel(m_shownStep, m_newPixelX, m_newPixelY);
    // The engine's live pixel size is changed only when this table is the one that drives it.
    if (m_steps.DrivesEngine()) {
        m_engine.GetControl().pixelX = m_newPixelX;
        m_engine.GetControl().pixelY = m_newPixelY;
    }
    m_status = Tr(TextId::CalibrationCompleted);
    m_modified = true;
    return true;
}

/// The standard's centre is taken where the stage sees it, at the new pixel size and without the
/// offsets that are being measured.
void CCalibrateZoomPage::TakeOffset() {
    CONTROL_STRUCT& control = m_engine.GetControl();
    // The engine's settings are kept here and put back below, so the temporary ones last just for
    // the position readings.
    const double pixelX = control.pixelX, pixelY = control.pixelY;
    const bool offsetOn = control.zoomOffset;
    control.pixelX = m_newPixelX;
    control.pixelY = m_newPixelY;
    control.zoomOffset = false;
    // The reference step records its own position and has offset 0. Any other step gets reference
    // minus position: 2.000 against 1.998 gives 0.002. The reference step must therefore be
    // calibrated before the others, or they are measured against an older position.
    if (m_shownStep == kReferenceStep[m_reference]) {
        for (int axis = 0; axis < 3; ++axis)
            m_lens.reference[axis] = m_engine.GetEdgePos(axis);
        m_lens.offsets = {};
    } else {
        m_lens.offsets[0] = m_lens.reference[0] - m_engine.GetEdgePos(0);
        m_lens.offsets[1] = m_lens.reference[1] - m_engine.GetEdgePos(1);
    }
    control.pixelX = pixelX;
    control.pixelY = pixelY;
    control.zoomOffset = offsetOn;
    // The offset reaches only the page's copy here; KeepShownStep carries it into the table.
    m_values.offset = {m_lens.offsets[0], m_lens.offsets[1]};
    m_offsetDigits = kMeasuredDigits;
}

// Step 0 is measured where the stage stands now, so the standard must already be in view. The
// start position is remembered because later targets are added to it.
void CCalibrateZoomPage::OnAuto() {
    for (int axis = 0; axis < 3; ++axis)
        m_autoStart[axis] = m_engine.GetFlyPos(axis);
    m_modified = true;
    m_autoStep = 0;
    m_steps.MoveTo(0);
}

void CCalibrateZoomPage::AutoTick() {
    // The step is measured at its own magnification: with the lens, too, at rest.
    if (!m_autoStep || !m_engine.IfMoveDone() || !m_steps.IsMoveDone())
        return;
    const int step = *m_autoStep;
    // The step is cleared before measuring, so that a tick arriving during the search or an open
    // message cannot start it again. It is set once more only when a next step is on its way, so a
    // failure ends the pass; steps already measured keep their new pixel sizes in the table.
    m_autoStep.reset();
    const std::optional<ZoomStep> values = m_steps.Get(step);
    const std::optional<TargetSize> measured =
        values ? Measure(values->standard) : std::optional<TargetSize>{};
    if (!IsMeasured(measured)) {
        ShowMessage(Tr(TextId::CalibrationFails), Buttons::Ok, Severity::Warning);
        return;
    }
    // The step's own standard says whether it has a height of its own, whatever step is shown.
    const double height = values->standard == kRectangle ? values->sizeY : values->sizeX;
    m_steps.SetPixel(step, values->sizeX / measured->x, height / measured->y);

    const int next = step + 1;
    if (next < m_steps.Count()) {
        const ZoomStep nextValues = m_steps.Get(next).value_or(ZoomStep{});
        CTask move{.type = TaskType::Move};
        // Targets count from the start of the pass and not from the previous step: a start at 4
        // and a target of 0.5 move the axis to 4.5, so position errors do not add up from step to
        // step.
        for (int axis = 0; axis < 3; ++axis)
            move.position[axis] = m_autoStart[axis] + nextValues.target[axis];
        // Each step is measured at its own magnification.
        m_steps.MoveTo(next);
        m_engine.AddMoveThreadTask(move);
        // Set after both the lens and the stage have been given their moves, so that the next tick
        // tests them for rest before it measures.
        m_autoStep = next;
    } else {
        // The pass wrote to the table behind the page. Without this reload the page would keep the
        // old pixel sizes, and the next KeepShownStep would write them back over the new ones.
        Show(m_step);
    }
    m_modified = true;
}

void CCalibrateZoomPage::KeepShownStep() {
    // The light level must join m_values before the whole step is copied to the table. The new
    // pixel sizes replace the old ones at this point, so they count as the stored sizes from here
    // on.
    TakeLightLevel();
    m_values.pixelX = m_newPixelX;
    m_values.pixelY = m_newPixelY;
    m_steps.Set(m_shownStep, m_values);
}

void CCalibrateZoomPage::OnStepChange() {
    // The list has already put the new step in m_step. KeepShownStep stores under m_shownStep,
    // which still names the old one until Show changes it.
    KeepShownStep();
    Show(m_step);
    m_modified = true;
}

void CCalibrateZoomPage::OnSave() {
    // The typed values of the shown step live only in the page, so they must enter the table
    // before it is written.
    KeepShownStep();
    if (!m_steps.Save())
        TellSaveFailed(m_steps.File(), errno);
    m_modified = false;
}

void CCalibrateZoomPage::AskToSave() {
    if (m_modified && ShowMessage(Tr(TextId::AskSaveSetting), Buttons::YesNo) == Answer::Yes)
        OnSave();
}

bool CCalibrateZoomPage::OnApply() {
    // The offset choices go back to the shared lens settings only here; a cancel leaves those as
    // they were.
    m_lens.calculate = m_calculateOffset;
    m_lens.referenceChoice = m_reference;
    AskToSave();
    return true;
}

void CCalibrateZoomPage::OnCancel() {
    AskToSave();
}

void CCalibrateZoomPage::OnInit() {
    const CSystemSettings& settings = App().Settings();
    const double factor = LengthFactor(m_engine);
    const bool large = settings.Machine().CalibratesZoomByItself();
    const auto modify = [this] { m_modified = true; };
    // Ten decimals need the room of fourteen digits.
    const auto typed = [factor](Phrase caption, double& value, int digits) {
        Field field{std::move(caption), value};
        field.Scale(factor).Digits(digits).Width(digits + 4);
        return field;
    };
    // A size of 0 would make the pixel size endless, or nothing.
    const auto size = [typed, modify](Phrase caption, double& value) {
        return typed(std::move(caption), value, 10).Range(kLeastTyped, kMostTyped).OnChange(modify);
    };
    // Returns a test that reads the standard each time it is asked, so the size fields can follow
    // the type choice after the layout is built.
    const auto standard = [this](int shown) {
        return [this, shown] { return m_values.standard == shown; };
    };
    std::vector<std::string> sources;
    for (int slot = 0; slot < kLightSlots; ++slot)
        sources.push_back(settings.lighting.sources[slot]);
    // Passed as a function and not as a number, because TakeOffset and Show change the digits
    // while the page is open.
    const auto offsetDigits = [this] { return m_offsetDigits; };
    const auto pixel = [factor](const double& value) {
        // Keeps the address of the value, which must outlive the layout. The pixel sizes of
        // m_values qualify: Show assigns into the same member, so the readout finds the new
        // figures there.
        return [&value, factor] { return FixedText(value * factor, 10); };
    };
    SetLayout(Column{
        Row{
            Group{Id::Target,
                  Form{
                      Choice(TextId::Step, m_step, Entries::Numbers(0, m_steps.Count() - 1))
                          .OnChange([this] { OnStepChange(); }),
                      Choice(Id::Type, m_values.standard,
                             {TextId::Square, EngineText::Circle, TextId::Rect})
                          .OnChange(modify),
                      size(Id::Size, m_values.sizeX).ShownIf(standard(kSquare)),
                      size(EngineText::Diameter, m_values.sizeX).ShownIf(standard(kCircle)),
                      size(Id::SizeX, m_values.sizeX).ShownIf(standard(kRectangle)),
                      size(Id::SizeY, m_values.sizeY).ShownIf(standard(kRectangle)),
                      typed("X", m_values.target[0], 10).OnChange(modify).ShownIf([large] {
                          return large;
                      }),
                      typed("Y", m_values.target[1], 10).OnChange(modify).ShownIf([large] {
                          return large;
                      }),
                      typed(Id::OffsetX, m_values.offset[0], 10).Digits(offsetDigits),
                      typed(Id::OffsetY, m_values.offset[1], 10).Digits(offsetDigits),
                  }},
            Column{
                Form{
                    Choice(Id::Lighting, m_lightSlot, sources).OnChange([this] {
                        OnLightingChange();
                    }),
                    Field(Id::Intensity, m_lightLevel).Spin(0, 255),
                },
                Button(Id::GetLight, [this] { OnGetLight(); }),
                Check(Id::CalibrateSelectedArea, m_withinArea).EnabledIf([this] {
                    return CanUseSelectedArea();
                }),
                Check(Id::CalculateOffset, m_calculateOffset),
                Row{Radio("0-10", m_reference, kFromFirst), Radio("10-0", m_reference, kFromLast)},
                Stretch{},
            },
        },
        Group{Id::PixelSize,
              Grid{
                  Row{Stretch{}, Label("X"), Label("Y")},
                  Row{Label(Id::Old), Readout(Id::Old, pixel(m_values.pixelX)).Unlabelled(),
                      Readout(Id::Old, pixel(m_values.pixelY)).Unlabelled()},
                  Row{Label(Id::New), size(Id::New, m_newPixelX).Unlabelled(),
                      size(Id::New, m_newPixelY).Unlabelled()},
              }},
        Row{
            Button(TextId::Calibrate, [this] { OnCalibrate(); }),
            Button(Id::Auto, [this] { OnAuto(); }).ShownIf([large] { return large; }),
            Button(TextId::Save, [this] { OnSave(); }),
            Stretch{},
        },
        Label([this] { return m_status; }),
    });
    m_modified = false;
}

}  // namespace kep
