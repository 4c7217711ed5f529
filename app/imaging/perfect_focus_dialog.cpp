/*
 * Gathers pictures in a dialog and combines them once it is accepted. Capture adds one picture, to
 * the analysis stack or to m_fields depending on the mode; the operator's button calls it, and in
 * a stage run so does Tick. The buttons take m_steps from Idle through the two positions to
 * Running, and the timer carries the run on until it falls back to Idle. RunPerfectFocus and
 * RunStitchImage open the dialog, process what it gathered and put the result in the still
 * picture.
 */
#include "app/imaging/perfect_focus_dialog.h"

#include <algorithm>
#include <optional>

#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "app/imaging/merge_image_dialog.h"
#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"
#include "support/picture/stitching.h"

namespace kep {
namespace {

constexpr auto kTick = 100ms;
constexpr auto kSettle = 100ms;
constexpr int kLeastSteps = 3;
constexpr int kMostSteps = 100;
constexpr int kMostBits = 24;

CAnalysisVision& Analysis() {
    return App().StillImage().GetAnalysis();
}

}  // namespace

CPerfectFocusDlg::CPerfectFocusDlg(CEngine& engine, bool live, bool stepping, Mode mode)
    : FormDialog{Id::PerfectFocus},
      m_engine{engine},
      m_live{live},
      m_offersSteps{live && stepping},
      m_mode{mode} {
    const auto offered = [this] { return m_offersSteps; };
    const auto byHand = [this] { return !Auto(); };
    const auto byStage = [this] { return Auto(); };
    SetLayout(Column{
        Form{
            Choice(Id::Algorithm, m_algorithm,
                   {TextId::BestFocus, TextId::WeightedFocus, TextId::PowerWeightedFocus,
                    TextId::AdaptiveFocus})
                .ShownIf(false),
            Readout(Id::Count, [this] { return std::to_string(m_count); }),
        },
        Row{Radios(m_stepping, {Id::Manual, Id::Auto})}.ShownIf(offered),
        Form{Field(Id::Number, m_number).Spin(kLeastSteps, kMostSteps).EnabledIf(byStage)}.ShownIf(
            offered),
        Row{
            Button(live ? Phrase{TextId::Capture} : Phrase{Id::Open}, [this] { Capture(); })
                .EnabledIf(byHand),
            Button(Id::Position1,
                   [this] {
                       // Position 1 may be shown again until Position 2 is taken; after that both
                       // are fixed until the run ends.
                       m_first = Here();
                       m_steps = Steps::FirstTaken;
                   })
                .EnabledIf([this] { return Auto() && m_steps < Steps::SecondTaken; })
                .ShownIf(offered),
            Button(Id::Position2,
                   [this] {
                       m_second = Here();
                       m_steps = Steps::SecondTaken;
                   })
                .EnabledIf([this] { return Auto() && m_steps == Steps::FirstTaken; })
                .ShownIf(offered),
            Button(Id::Start, [this] { StartSteps(); })
                .EnabledIf([this] { return Auto() && m_steps == Steps::SecondTaken; })
                .ShownIf(offered),
        },
    });
    Every(kTick, [this] { Tick(); });
    if (m_mode == Mode::Stack)
        Analysis().PerfectFocusInit(0);
}

// Reads at most four axes; an axis that the engine lacks stays 0.
CPerfectFocusDlg::Position CPerfectFocusDlg::Here() const {
    Position here{};
    for (int axis = 0; axis < std::min<int>(m_engine.GetAxes(), here.size()); ++axis)
        here[axis] = App().MainFrame().GetAxisPos(axis);
    return here;
}

/// From the camera, or from a file that the operator picks; nothing is counted when there is none.
bool CPerfectFocusDlg::TakeField() {
    CLeadImage field;
    if (m_live) {
        CVision& camera = App().LiveCamera();
        if (!GrabFrame(camera, field, std::min(camera.GetBits(), kMostBits)))
            return false;
    } else {
        const auto file = Desktop::Current().ChooseFile(
            {.purpose = FileRequest::Purpose::Open, .filter = kImageFilter});
        if (!file || !field.Open(*file, kMostBits))
            return false;
    }
    m_fields.push_back(field.GetPicture());
    return true;
}

// m_count rises only at the end, so a cancelled file choice or a failed grab leaves it unchanged.
// In a stack the picture passes from the still image to the analysis image, and from there into
// the stack.
void CPerfectFocusDlg::Capture() {
    if (m_mode == Mode::Stitch) {
        if (TakeField()) {
            ++m_count;
            Refresh();
        }
        return;
    }
    CLeadImage& still = App().StillImage().GetImage();
    if (m_live) {
        CVision& camera = App().LiveCamera();
        if (!GrabFrame(camera, still, std::min(camera.GetBits(), kMostBits)))
            return;
    } else {
        const auto file = Desktop::Current().ChooseFile(
            {.purpose = FileRequest::Purpose::Open, .filter = kImageFilter});
        if (!file || !still.Open(*file))
            return;
    }
    if (!Analysis().LeadCopyToGRXImage(0))
        return;
    // StartSteps sets m_count to 0, so the first picture of a stage run initialises the stack
    // again, and pictures taken by hand before it are no longer counted.
    if (m_count == 0)
        Analysis().PerfectFocusInit(0);
    if (!Analysis().PerfectFocusLoadComponentImage(0))
        return;
    ++m_count;
    Refresh();
}

void CPerfectFocusDlg::StartSteps() {
    m_steps = Steps::Running;
    m_stepsWanted = ToInt(m_number);
    m_stepsTaken = 0;
    m_count = 0;
    if (m_stepsWanted <= 0)
        return;
    // Between Z 0 and 0.7 with 7 steps, the step is 0.1 and the pictures are taken at 0, 0.1 and
    // so on up to 0.6.
    m_zStep = (m_second[kAxisZ] - m_first[kAxisZ]) / m_stepsWanted;
    // The whole first position is the target, so the other axes go back there as well as Z.
    m_engine.Motion()->SetAbsPos(std::span{m_first}.first(m_engine.GetAxes()));
}

void CPerfectFocusDlg::Tick() {
    CMotion& motion = *m_engine.Motion();
    // The timer also fires outside a run and while the stage is still moving; both cases are
    // passed over here.
    if (m_steps != Steps::Running || m_stepsWanted <= 0 || !motion.IfMoveDone())
        return;
    Sleep(kSettle);
    Capture();
    // The last picture is taken one step short of the second position.
    if (++m_stepsTaken < m_stepsWanted) {
        // m_first doubles as the moving target, so after a run it no longer holds the position
        // that the operator showed.
        m_first[kAxisZ] += m_zStep;
        motion.SetAbsPos(std::span{m_first}.first(m_engine.GetAxes()));
        return;
    }
    m_stepsWanted = 0;
    m_steps = Steps::Idle;
    motion.StickOn();
}

void RunPerfectFocus(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CSystemSettings& settings = doc.Settings();
    const bool live = settings.IsLiveSource() && App().LiveCamera().GetType() > 0;
    const bool stepping = live && DrivesStageUnderCamera(doc);
    // Each field passes through the still picture on its way into the stack.
    CLeadImage& still = App().StillImage().GetImage();
    // Kept so that Cancel can put back the still picture, which Capture overwrites.
    Picture before = still.GetPicture();
    CPerfectFocusDlg stack{engine, live, stepping};
    const bool accepted = stack.DoModal();
    App().Motion().StickOn();
    if (!accepted) {
        Analysis().PerfectFocusClose();
        still.SetPicture(std::move(before));
        App().StillImage().CopyToDib();
        return;
    }
    if (Analysis().PerfectFocusProcess(stack.m_algorithm, 0, 0))
        Analysis().LeadCopyFromGRXImage(0);
    // The stack is closed after the result has been copied out of it. The cancelled path closes it
    // too, as the dialog's constructor has already initialised it.
    Analysis().PerfectFocusClose();
    App().StillImage().CopyToDib();
    // With a live source the engine is turned from the camera to the still slot and the setting
    // follows, so that both name the picture just made.
    if (live) {
        App().LiveCamera().Live(false);
        engine.ChangeVision(CameraSlot::Still);
        engine.ChangeImageSize();
        settings.system.imageSource = ImageSource::Captured;
    }
    doc.UpdateAllViews(Hint::Display);
}

void RunStitchImage(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CSystemSettings& settings = doc.Settings();
    const bool live = settings.IsLiveSource() && App().LiveCamera().GetType() > 0;
    CPerfectFocusDlg stitch{engine, live, false, CPerfectFocusDlg::Mode::Stitch};
    const bool accepted = stitch.DoModal();
    App().Motion().StickOn();
    // Nothing has to be put back on Cancel: in this mode the fields go into m_fields and the still
    // picture is not touched.
    if (!accepted)
        return;
    // When the fields cannot be joined, the still picture and the image source stay as they were.
    std::optional<Picture> joined = StitchFields(stitch.Fields());
    if (!joined)
        return;
    App().StillImage().GetImage().SetPicture(std::move(*joined));
    App().StillImage().CopyToDib();
    if (live) {
        App().LiveCamera().Live(false);
        settings.system.imageSource = ImageSource::Captured;
    }
    engine.ChangeVision(CameraSlot::Still);
    engine.ChangeImageSize();
    doc.UpdateAllViews(Hint::Display);
}

}  // namespace kep
