/*
 * Runs the dialogs for choosing a lens calibration, showing a reference picture and reading
 * characters. Each set-up function fills a dialog from its step, shows it and writes the step only
 * after OK, where -1 in a choice stands for nothing chosen. The calibration step goes further than
 * storing its choice: it also makes the lens current in the settings, the engine, the zoom and the
 * open document. The dialogs bind their controls to members, and conditions on those members
 * decide what is enabled.
 */
#include "app/stepdialogs/image_setups.h"

#include <cmath>

#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/steps/calibration/calibration_features.h"
#include "engine/steps/imaging/camera_features.h"
#include "engine/steps/imaging/reading_features.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kPixelDigits = 6;
constexpr int kTimeDigits = 2;
constexpr int kLeastDensity = -10;
constexpr int kMostDensity = 10;
// These values are also the positions of the entries in the dialog's type list, so the two must
// keep the same order.
constexpr int kOverlay = 0;
constexpr int kBlink = 1;
constexpr int kFromFile = 1;

// The names keep the order of the table, so a position in the list is also the lens index.
std::vector<std::string> LensNames(const OpticsSettings& optics) {
    std::vector<std::string> names;
    for (const LensCalibration& lens : optics.lenses)
        names.push_back(lens.name);
    return names;
}

/// Makes lens `index` the one that measures: through the zoom that drives the optics, if any.
void UseLens(CEngine& engine, int index) {
    // The index is used without a check here; the caller has to rule out negative values and those
    // beyond the table.
    OpticsSettings& optics = App().Settings().optics;
    CONTROL_STRUCT& control = engine.GetControl();
    const auto usePixel = [&control](double x, double y) {
        // A zoom that does not know its pixel size leaves the calibration as it is.
        if (x > 0) {
            control.pixelX = x;
            control.pixelY = y;
        }
    };
    optics.curLens = index;
    CMotion& motion = App().Motion();
    CZoom& zoom = App().Zoom();
    // The motion controller's zoom takes precedence over the separate zoom device. The pixel size
    // is asked for after the lens change so that it belongs to the new lens.
    if (motion.IfZoomEnabled()) {
        motion.ChangeZoomLens(index);
        usePixel(motion.GetZoomPixelX(), motion.GetZoomPixelY());
    } else if (zoom.GetType() != 0) {
        zoom.MoveToLens(index);
        usePixel(zoom.GetCurPixelX(), zoom.GetCurPixelY());
    } else {
        // Without a zoom, the table entry supplies the pixel size, and it is taken over without
        // the test for a positive value.
        control.pixelX = optics.lenses[index].pixelX;
        control.pixelY = optics.lenses[index].pixelY;
    }
    engine.SetCurLens(index);
    // The main frame is reached through the document, so it can only be synchronised while one is
    // open.
    if (App().HasDocument())
        App().Document().MainFrame().SyncLens(true);
}

}  // namespace

// The dialog keeps a reference to the optics settings, which must outlive it. The mode only
// selects the title.
CLensCalibrationDlg::CLensCalibrationDlg(Mode mode, const OpticsSettings& optics, double pixelX,
                                         double pixelY)
    : FormDialog{mode == Mode::Set ? EngineText::SetCalibration : EngineText::GetCalibration},
      m_optics{optics} {
    // Taking a pointer to the member lets one function serve both pixel sizes. The lens is looked
    // up at each display, so the readouts follow the selection.
    const auto shown = [this](double LensCalibration::*size) {
        return Phrase{[this, size] {
            const LensCalibration* lens = Chosen();
            return lens ? Printf("%f", lens->*size) : std::string{};
        }};
    };
    SetLayout(Row{
        Group{Id::Selection,
              Column{
                  List(Id::Selection, m_index, LensNames(optics)).Lines(8).Unlabelled(),
                  Form{
                      Readout(Id::NameColumn,
                              [this] {
                                  const LensCalibration* lens = Chosen();
                                  return lens ? lens->name : std::string{};
                              }),
                      Readout(Id::PixelX, shown(&LensCalibration::pixelX)).Named("LensPixelX"),
                      Readout(Id::PixelY, shown(&LensCalibration::pixelY)).Named("LensPixelY"),
                  },
              }},
        Group{Id::Current,
              Form{
                  Readout(Id::PixelX, Printf("%f", pixelX)).Named("CurrentPixelX"),
                  Readout(Id::PixelY, Printf("%f", pixelY)).Named("CurrentPixelY"),
              }},
    });
}

// A null result stands for no selection or for a stored index beyond the table; the readouts then
// stay blank.
const LensCalibration* CLensCalibrationDlg::Chosen() const {
    return m_index >= 0 && m_index < std::ssize(m_optics.lenses) ? &m_optics.lenses[m_index]
                                                                 : nullptr;
}

CImagingDlg::CImagingDlg(std::string filter)
    : FormDialog{Id::Imaging}, m_filter{std::move(filter)} {
    // One condition serves both the path field and its button, so they are enabled together, and
    // only for a picture from a file.
    const form::Condition fromFile{[this] { return m_source == kFromFile; }};
    SetLayout(Column{
        Form{Choice(Id::Type, m_type, {TextId::Overlay, TextId::Blink})},
        Group{Id::Source,
              Row{
                  Radio(Id::FromLiveImage, m_source, 0),
                  Radio(Id::FromBitmapFile, m_source, kFromFile),
                  Stretch{},
              }},
        Form{
            Field(Id::Density, m_density).Spin(kLeastDensity, kMostDensity).EnabledIf([this] {
                // Density applies only to an overlay, just as the blink time applies only to
                // blinking; the show time is open to both.
                return m_type == kOverlay;
            }),
            Field(Id::ShowTime, m_showTime).Digits(kTimeDigits).Unit("S"),
            Field(Id::BlinkTime, m_blinkTime).Digits(kTimeDigits).Unit("S").EnabledIf([this] {
                return m_type == kBlink;
            }),
            Row{
                Field(Id::Path, m_path).Width(32).EnabledIf(fromFile),
                Button(TextId::Browse, [this] { Browse(); }).EnabledIf(fromFile),
            },
        },
    });
}

void CImagingDlg::Browse() {
    // The current path is split to open the chooser where the user left off: "pics/a.jpg" gives
    // the folder "pics" and the name "a.jpg". The initial "*.jpg" has no folder and is offered as
    // the name. Cancelling leaves the path unchanged.
    const std::filesystem::path current = m_path;
    if (const auto file = Desktop::Current().ChooseFile({.filter = m_filter,
                                                         .defaultExtension = "jpg",
                                                         .folder = current.parent_path(),
                                                         .name = current.filename().string()}))
        m_path = file->string();
}

// The buttons number the rotations 0, 1 and 2, which the set-up function casts directly to and
// from OcrRotation.
COcrDlg::COcrDlg() : FormDialog{Id::Ocr} {
    SetLayout(Column{
        Form{Field(Id::Match, m_match)},
        Group{Id::Rotate,
              Row{
                  Radio("90", m_rotation, 0),
                  Radio("180", m_rotation, 1),
                  Radio("270", m_rotation, 2),
                  Stretch{},
              }},
    });
}

bool SetupSetCalibrationStep(CEngine& engine, CFeature&, CItem& item) {
    SetCalibrationStep step{item};
    // The pixel size is handed over before any lens change, so the dialog shows the one in use
    // when it opened.
    const CONTROL_STRUCT& control = engine.GetControl();
    CLensCalibrationDlg dialog{CLensCalibrationDlg::Mode::Set, App().Settings().optics,
                               control.pixelX, control.pixelY};
    dialog.m_index = step.Lens();
    if (!dialog.DoModal())
        return false;
    // Nothing chosen, or a stored lens beyond the table: nothing to make current.
    if (dialog.m_index < 0 || dialog.m_index >= kLensTableSize)
        return true;
    // OK stores the lens in the step and also switches to it at once, so measuring goes on with
    // the calibration just chosen.
    step.SetLens(dialog.m_index);
    UseLens(engine, dialog.m_index);
    return true;
}

bool SetupImagingStep(CEngine&, CFeature&, CItem& item) {
    ImagingStep step{item};
    CImagingDlg dialog{kImageFilter};
    dialog.m_type = step.ShowType();
    dialog.m_source = step.Source();
    dialog.m_path = step.File();
    dialog.m_showTime = step.ShowSeconds();
    dialog.m_blinkTime = step.BlinkSeconds();
    // The spin field holds whole numbers, so the fraction of a stored density is cut off for
    // display.
    dialog.m_density = static_cast<int>(step.Density());
    if (!dialog.DoModal())
        return false;
    if (dialog.m_source >= 0)
        step.SetSource(dialog.m_source);
    if (dialog.m_type >= 0)
        step.SetShowType(dialog.m_type);
    step.SetFile(dialog.m_path);
    // If the whole number is still the one shown at opening, the stored density is kept with its
    // fraction. A stored 2.5 shows as 2 and stays 2.5 after OK, while choosing 3 stores 3.
    const double density =
        dialog.m_density == static_cast<int>(step.Density()) ? step.Density() : dialog.m_density;
    step.SetTimesAndDensity(dialog.m_showTime, dialog.m_blinkTime, density);
    return true;
}

bool SetupOcrStep(CEngine&, CFeature&, CItem& item) {
    ReadingStep step{item};
    COcrDlg dialog;
    dialog.m_match = step.Title();
    const int rotation = static_cast<int>(step.Rotation());
    // A stored value above the last button's selects no button, as -1, rather than showing a
    // rotation the step does not have.
    dialog.m_rotation = rotation <= static_cast<int>(OcrRotation::By270) ? rotation : -1;
    if (!dialog.DoModal())
        return false;
    step.SetTitle(dialog.m_match);
    // A rotation that none of the buttons stood for, and none chosen, stays as it was.
    if (dialog.m_rotation >= 0)
        step.SetRotation(static_cast<OcrRotation>(dialog.m_rotation));
    return true;
}

}  // namespace kep
