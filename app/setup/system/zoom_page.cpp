/*
 * Edits the zoom on copies held by the page and carries them to one of two back ends: a CZoom that
 * the program drives, or the lenses kept in CMotion. Load picks up the present state and clears
 * m_changed, most controls set it, and Save and Store write through WriteZoom or WriteController.
 * The back end is chosen once, in the constructor, and later branches follow m_drivesItself. The
 * step and file name on show live in the edit fields, so they are merged with the lists before
 * being written.
 */
#include "app/setup/system/zoom_page.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/lens.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// From this zoom type on, the stage's controller drives the lens.
constexpr int kControllerZoom = 10;
constexpr int kZoomPorts = 4;

/// Selects each lens in turn with the motor held still, and puts the current lens back.
class LensWalk {
public:
    // The lens in use is noted before a caller can select another, and moves go off before the
    // first selection, which would otherwise drive the motor.
    explicit LensWalk(CMotion& motion) : m_motion{motion}, m_current{motion.GetZoomCurLens()} {
        m_motion.SetSetting(MotionSetting::ZoomMovesOff, 0);
    }
    // The old lens is selected while moves are still off. Switching them on first would let this
    // selection turn the zoom.
    ~LensWalk() {
        m_motion.ChangeZoomLens(m_current);
        m_motion.SetSetting(MotionSetting::ZoomMovesOn, 1);
    }
    LensWalk(const LensWalk&) = delete;
    LensWalk& operator=(const LensWalk&) = delete;

private:
    CMotion& m_motion;
    int m_current;
};

/// A damaged file is left for the operator to look at; a missing one is written from what the
/// zoom has now. True when the file was read.
bool ReadZoomFile(const std::filesystem::path& path, const std::function<bool()>& read,
                  const std::function<bool()>& write) {
    if (read())
        return true;
    // Asked before write runs, since writing creates the file.
    const bool missing = !std::filesystem::exists(path);
    TellFileFailed(TextId::FailToOpen, path, OpenFailureCause(path, "it is not a whole zoom file"));
    if (missing)
        write();
    return false;
}

}  // namespace

// The pixel sizes are asked for without a lens number, so each lens has to be selected first. The
// walk puts the old one back on return.
std::vector<CSysZoomPage::Step> CSysZoomPage::ControllerSteps(CMotion& motion) {
    const LensWalk walk{motion};
    std::vector<Step> steps;
    for (int n = 0; n < motion.GetZoomLens(); ++n) {
        motion.ChangeZoomLens(n);
        steps.push_back(
            {motion.GetZoomLensName(n), motion.GetZoomPixelX(), motion.GetZoomPixelY()});
    }
    return steps;
}

void CSysZoomPage::WriteController(CMotion& motion) const {
    {
        // The inner block ends the walk before the travel and pixel size are updated, so those
        // calls find the lens that was in use, with moves on again.
        const LensWalk walk{motion};
        motion.SetSetting(MotionSetting::ZoomEnabled, m_type);
        const auto steps = Steps();
        // The shorter count rules: with 8 lenses in the controller and 6 steps on the page, lenses
        // 0 to 5 are written.
        for (int n = 0; n < std::min<int>(motion.GetZoomLens(), std::ssize(steps)); ++n) {
            motion.ChangeZoomLens(n);
            motion.FindZoomLens(steps.at(n).name);
            motion.SetZoomPixel(steps.at(n).pixelX, steps.at(n).pixelY);
        }
    }
    motion.ChangeZoomStep(m_range);
    motion.UpdateZoomPixel();
}

void CSysZoomPage::StoreInController(CMotion& motion, const std::string& file) const {
    if (m_type == 0) {
        if (m_changed) {
            const LensWalk walk{motion};
            motion.SetSetting(MotionSetting::ZoomEnabled, m_type);
            motion.WriteZoomLogFile();
        }
        return;
    }
    if (m_changed) {
        WriteController(motion);
        // The controller has the new values by now; the answer decides only whether they go to the
        // file.
        if (ShowMessage(Tr(TextId::AskSaveSetting), Buttons::YesNo) == Answer::Yes)
            motion.WriteZoomLogFile();
    }
    // Load found the zoom switched off, so it is started and homed before it is marked as enabled.
    if (m_controllerZoomOff) {
        motion.InitZoom(true);
        motion.HomeZoom();
        motion.SetSetting(MotionSetting::ZoomEnabled, 1);
        motion.WriteZoomLogFile();
    }
    motion.SetString(MotionString::ZoomFileName, file);
    ReadZoomFile(
        motion.ZoomFilePath(), [&motion] { return motion.ReadZoomCalFile(); },
        [&motion] { return motion.WriteZoomLogFile(); });
}

void CSysZoomPage::StoreInZoom(CZoom& zoom, const std::string& file) const {
    // Read before WriteZoom, which replaces the type.
    const int openedType = zoom.GetType();
    if (m_changed) {
        WriteZoom(zoom);
        if (m_type == kZoomFixed) {
            zoom.SaveCfg(file);
            return;
        }
        if (ShowMessage(Tr(TextId::AskSaveSetting), Buttons::YesNo) == Answer::Yes)
            zoom.SaveCfg(file);
    }
    if (m_type == kZoomFixed)
        return;
    if (!zoom.IfEnabled()) {
        zoom.Initialize(m_port, m_type, static_cast<ZoomDriveKind>(m_drive), true);
        zoom.MoveToHome(kAllAxes);
        // A zoom that was fixed until now is saved whatever the answer above, so that the read
        // below finds the new type in the file.
        if (openedType == kZoomFixed)
            zoom.SaveCfg(file);
    }
    ReadZoomFile(
        zoom.CfgPath(file), [&zoom, &file] { return zoom.OpenCfg(file); },
        [&zoom, &file] { return zoom.SaveCfg(file); });
}

// The bit is the reverse of the tick box: homing on clears it, homing off sets it. The other bits
// keep the values that Load found.
int CSysZoomPage::FocusBits() const {
    return (m_focus & ~CZoom::kRelativeMoves) | (m_homing ? 0 : CZoom::kRelativeMoves);
}

void CSysZoomPage::WriteZoom(CZoom& zoom) const {
    zoom.Initialize(m_port, m_type, static_cast<ZoomDriveKind>(m_drive), false);
    zoom.SetDisplay(m_display);
    zoom.SetFocus(FocusBits());
    if (m_type == kZoomFixed)
        return;
    const auto steps = Steps();
    for (int n = 0; n < std::min<int>(zoom.GetTotalLens(), std::ssize(steps)); ++n) {
        if (CLens* lens = zoom.GetLens(n))
            lens->name = steps.at(n).name;
        // Set even where GetLens gives null; only the name needs the lens object.
        zoom.SetPixel(n, steps.at(n).pixelX, steps.at(n).pixelY);
    }
    zoom.SetTotalCounts(0, m_range);
    // The lens's magnification is the monitor's width over the field of view that fills it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Zero without a screen, which skips the division below and leaves the screen size as it was.
    const int desktopWidth = screen ? screen->geometry().width() : 0;
    const int imageWidth = m_context.camera.GetImageWidth();
    // For an image 640 pixels wide, a monitor size of 12 and a desktop of 1920 pixels this gives
    // 640 * 12 / 1920 = 4, the width the image covers on the monitor at one screen pixel to each
    // of its own.
    if (desktopWidth > 0)
        zoom.SetScreenSize(imageWidth * m_context.settings.optics.monitorSize / desktopWidth);
    zoom.SetImageSize(imageWidth);
    zoom.Updatelens();
}

void CSysZoomPage::Save() {
    m_context.settings.zoom.display = m_display;
    if (m_drivesItself) {
        WriteZoom(m_context.zoom);
        // Each objective has a file of its own; the one shown is the one in force after OK.
        m_context.zoom.SaveCfg(m_fileName);
    } else {
        WriteController(m_context.motion);
        m_context.motion.WriteZoomLogFile();
    }
    // Store then neither writes these values again nor asks about them, unless a later edit sets
    // the flag.
    m_changed = false;
}

CSysZoomPage::CSysZoomPage(const SetupContext& context)
    : CSetupPage{Id::Zoom},
      m_context{context},
      m_drivesItself{context.motion.GetZoomType() < kControllerZoom} {
    const int steps =
        std::max(m_drivesItself ? context.zoom.GetTotalLens() : context.motion.GetZoomLens(), 0);
    std::vector<std::string> stepNames;
    for (int n = 0; n < steps; ++n)
        stepNames.push_back(std::to_string(n));
    const auto edited = [this] { m_changed = true; };
    const auto fitted = [this] { return m_type > 0; };
    const bool own = m_drivesItself;
    const std::vector<Phrase> types = own ? std::vector<Phrase>{Id::Fixed, "Optem", "Navitar"}
                                          : std::vector<Phrase>{Id::Fixed, Id::Zoom};
    SetLayout(Row{
        Column{
            Form{
                Choice(Id::Type, m_type, types).OnChange(edited),
                Choice(Id::Driver, m_drive, {"Tarvo", "Optem", "Streppel"})
                    .OnChange(edited)
                    .EnabledIf(fitted)
                    .ShownIf(own),
                Choice(Id::Comport, m_port, SerialPorts(kZoomPorts))
                    .OnChange(edited)
                    .EnabledIf(fitted)
                    .ShownIf(own),
                Field(TextId::Range, m_range).OnChange(edited).EnabledIf(fitted),
            },
            Group{Id::Display,
                  Column{Radio(TextId::Step, m_display, 0), Radio(Id::Name, m_display, 1),
                         Radio(Id::Magnification, m_display, 2)}}
                .EnabledIf(fitted),
            Check(Id::AutoAdjustLighting, m_autoLighting),
            Check(Id::Homing, m_homing)
                .OnChange(edited)
                .EnabledIf(fitted)
                .ShownIf(context.settings.Machine().OffersZoomHoming()),
            Stretch(),
            Row{Button(TextId::Save, [this] { Save(); }).EnabledIf(fitted), Stretch()},
        },
        Column{
            Form{
                Choice(TextId::Step, m_step, stepNames)
                    .OnChange([this] { ShowStep(); })
                    .Named(Phrase("StepNumber")),
                Field(Id::Name, m_name).OnChange(edited).Named(Phrase("StepName")),
                Field(Id::PixelX, m_pixelX).Scale(context.factor).Digits(10).OnChange(edited),
                Field(Id::PixelY, m_pixelY).Scale(context.factor).Digits(10).OnChange(edited),
            }
                .EnabledIf(fitted)
                .ShownIf(steps > 0),
            Form{
                Choice(Id::Objective, m_objective, Entries::Numbers(1, kObjectives))
                    .OnChange([this] { ShowObjective(); }),
                Field(Id::FileName, m_fileName).Width(16),
            },
            Stretch(),
        },
    });
}

void CSysZoomPage::ShowStep() {
    // ShowChosen handles one value per entry, so the three fields travel as one Step and are
    // filled again from what it leaves there.
    Step edit{m_name, m_pixelX, m_pixelY};
    ShowChosen(m_steps, m_shownStep, m_step, edit);
    m_name = edit.name;
    m_pixelX = edit.pixelX;
    m_pixelY = edit.pixelY;
}

void CSysZoomPage::ShowObjective() {
    ShowChosen(m_files, m_shownObjective, m_objective, m_fileName);
}

// m_steps may not yet hold what was typed for the step on show, so the fields are laid over a
// copy. With no steps, 0 < 0 fails and the list stays empty.
std::vector<CSysZoomPage::Step> CSysZoomPage::Steps() const {
    auto steps = m_steps;
    if (m_shownStep < std::ssize(steps))
        steps.at(m_shownStep) = {m_name, m_pixelX, m_pixelY};
    return steps;
}

void CSysZoomPage::Load(const SetupContext& context) {
    const CZoom& zoom = context.zoom;
    const OpticsSettings& optics = context.settings.optics;
    m_display = context.settings.zoom.display;
    m_steps.clear();
    if (m_drivesItself) {
        m_type = zoom.GetType();
        const int drive = static_cast<int>(zoom.GetDrive());
        // A negative drive has no entry in the list. It becomes 1 for a fixed zoom and 0 for a
        // fitted one, so -1 with type 2 shows entry 0.
        m_drive = drive >= 0 ? drive : m_type == 0 ? 1 : 0;
        m_port = zoom.GetPort();
        m_range = zoom.GetTotalCounts(0);
        m_focus = zoom.GetFocus();
        m_homing = (m_focus & CZoom::kRelativeMoves) == 0;
        for (int n = 0; n < zoom.GetTotalLens(); ++n)
            if (const CLens* lens = zoom.GetLens(n))
                m_steps.push_back({lens->name, zoom.GetPixelX(n), zoom.GetPixelY(n)});
    } else {
        m_steps = ControllerSteps(context.motion);
        m_type = context.motion.GetSetting(MotionSetting::ZoomEnabled);
        // Kept apart from m_type, which the user can change, so that Store still knows whether the
        // zoom was running.
        m_controllerZoomOff = !context.motion.IfZoomEnabled();
        m_range = context.motion.GetZoomSteps();
        m_homing = false;
    }
    m_step = m_shownStep = 0;
    if (!m_steps.empty()) {
        m_name = m_steps.front().name;
        m_pixelX = m_steps.front().pixelX;
        m_pixelY = m_steps.front().pixelY;
    }
    m_autoLighting = context.engine.GetControl().autoZoomLighting;
    for (int n = 0; n < kObjectives; ++n)
        m_files.at(n) = optics.objectives.at(n);
    // The settings can name an objective beyond the five shown: 7 becomes 4. Store writes the
    // clamped number back.
    m_objective = m_shownObjective = std::clamp(optics.curObjective, 0, kObjectives - 1);
    m_fileName = m_files.at(m_objective);
    m_changed = false;
}

void CSysZoomPage::Store(SetupContext& context) const {
    OpticsSettings& optics = context.settings.optics;
    auto files = m_files;
    // The name on show may have been edited since its objective was chosen. Store is const, so the
    // name goes into a copy of the list.
    files.at(m_shownObjective) = m_fileName;
    std::copy(files.begin(), files.end(), optics.objectives.begin());
    optics.curObjective = m_shownObjective;
    context.settings.zoom.display = m_display;
    context.engine.GetControl().autoZoomLighting = m_autoLighting;
    // Taken after the names and the number are stored, so it is the file of the objective just
    // chosen.
    const std::string& file = optics.objectives.at(optics.curObjective);
    if (m_drivesItself)
        StoreInZoom(context.zoom, file);
    else
        StoreInController(context.motion, file);
}

}  // namespace kep
