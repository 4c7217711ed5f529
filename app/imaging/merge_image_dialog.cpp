/*
 * Asks for a grid of tiles, gathers them into one picture and offers to save it. RunMergeImage has
 * two ways to do so: where the stage can be driven, a progress dialog moves it and takes the
 * tiles; otherwise the operator is prompted for each one. The mosaic is created at its full size
 * before the first tile is taken, and both ways paste into it. The form keeps its numbers as text,
 * which is parsed after it closes.
 */
#include "app/imaging/merge_image_dialog.h"

#include <optional>

#include "app/document/document.h"
#include "app/document/imaging/image_capture_facet.h"
#include "app/imaging/merge_progress_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kMostTiles = 20;
constexpr int kMostSpace = 100;
constexpr int kMosaicBits = 24;
// Motion types up to and including this one count as having no drive; 11 is the first that does.
constexpr int kLastTypeWithoutDrive = 10;

/// False when the operator stopped it.
bool TakeTilesByHand(CVision& camera, CLeadImage& mosaic, int columns, int rows, Size space) {
    CLeadImage tile;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::string ask = Printf("Capture COL: %d, ROW: %d", column + 1, row + 1);
            if (ShowMessage(ask, Buttons::OkCancel, Severity::Question) != Answer::Ok)
                return false;
            // A failed grab ends the run just as a refusal does, and the caller then drops the
            // mosaic.
            if (!GrabFrame(camera, tile, kMosaicBits))
                return false;
            // The tile's own size plus the space is the pitch: with tiles 640 wide and a space of
            // 10, column 2 starts at pixel 1300.
            const Point corner{column * (tile.GetWidth() + space.width),
                               row * (tile.GetHeight() + space.height)};
            mosaic.Merge(tile, Rect::At(corner, tile.GetSize()));
        }
    }
    return true;
}

// Choosing no file ends it quietly; a failed save is reported with its cause and not offered
// again.
void OfferToSave(const CLeadImage& mosaic) {
    const auto file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = kImageFilter,
        .defaultExtension = "bmp",
    });
    if (std::string cause; file && !mosaic.Save(*file, cause))
        TellFileFailed(TextId::FailToSave, *file, cause);
}

}  // namespace

bool DrivesStageUnderCamera(const CKEDoc& doc) {
    return doc.Settings().Machine().StepsStageByItself() &&
           App().Motion().GetType() > kLastTypeWithoutDrive && doc.Settings().IsLiveSource();
}

// The two space groups exclude each other: pixels when the operator moves the stage, steps when
// the program does. Their conditions read the members through the dialog, so the fields follow the
// type while the form is open.
CMergeImageDlg::CMergeImageDlg(bool motorised) : FormDialog{Id::Merge}, m_motorised{motorised} {
    const auto grid = [this] { return IsGrid(); };
    const auto byHand = [this] { return !m_motorised; };
    const auto driven = [this] { return m_motorised; };
    SetLayout(Column{
        Form{
            Choice(Id::Type, m_type, {TextId::Grid, TextId::Overlay, Id::Subtract}),
            Field(Id::Column, m_columns).Spin(1, kMostTiles).EnabledIf(grid),
            Field(Id::Row, m_rows).Spin(1, kMostTiles).EnabledIf(grid),
        },
        Group{TextId::Space,
              Form{
                  Field(Phrase{"X"}, m_spaceX).Spin(0, kMostSpace).Unit("px"),
                  Field(Phrase{"Y"}, m_spaceY).Spin(0, kMostSpace).Unit("px"),
              }}
            .ShownIf(byHand)
            .EnabledIf(grid),
        Group{Phrase{TextId::Space} + " ",
              Form{
                  Field(Phrase{"X "}, m_stepX),
                  Field(Phrase{"Y "}, m_stepY),
              }}
            .ShownIf(driven)
            .EnabledIf(grid),
    });
}

void RunMergeImage(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CVision& camera = *engine.Vision();
    const CONTROL_STRUCT& control = engine.GetControl();
    const double unitsPerInch = UnitsPerInch(control.unit);
    const Size size = camera.GetImageSize();
    const bool driven = DrivesStageUnderCamera(doc);

    CMergeImageDlg merge{driven};
    // The step offered is one field of view, so that tiles meet edge to edge: 640 pixels of 0.0001
    // inch at 25.4 units per inch give 1.625600. Y is offered with its sign turned, while rows
    // count down the picture.
    merge.m_stepX = Printf("%.6f", size.width * control.pixelX * unitsPerInch);
    merge.m_stepY = Printf("%.6f", -(size.height * control.pixelY * unitsPerInch));
    if (!merge.DoModal())
        return;
    const int columns = ToInt(merge.m_columns);
    const int rows = ToInt(merge.m_rows);
    // A count of zero would leave nothing to create, and the progress dialog divides by the number
    // of tiles.
    if (merge.m_type != static_cast<int>(MergeType::Grid) || columns <= 0 || rows <= 0)
        return;

    CLeadImage mosaic;
    if (driven) {
        if (!mosaic.Create({size.width * columns, size.height * rows}, kMosaicBits))
            return;
        // Undoes the factor applied for the form. Text that is not a number counts as 0, which
        // means no step along that axis.
        const double step[] = {ParseDouble(merge.m_stepX).value_or(0) / unitsPerInch,
                               ParseDouble(merge.m_stepY).value_or(0) / unitsPerInch};
        CMergeProgressDlg progress{engine, {mosaic, columns, rows, {step[0], step[1]}}};
        progress.DoModal();
    } else {
        const Size space{std::max(ToInt(merge.m_spaceX), 0), std::max(ToInt(merge.m_spaceY), 0)};
        // There is one gap fewer than there are tiles: 3 columns of 640 with 10 between them make
        // 1940, not 1950.
        if (!mosaic.Create({size.width * columns + space.width * (columns - 1),
                            size.height * rows + space.height * (rows - 1)},
                           kMosaicBits))
            return;
        // Refused at a prompt, the mosaic is dropped unsaved.
        if (!TakeTilesByHand(camera, mosaic, columns, rows, space))
            return;
    }
    // A driven run stopped by Cancel keeps the tiles it has taken.
    OfferToSave(mosaic);
}

}  // namespace kep
