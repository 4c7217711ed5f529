// The Stage Mapping command: a new map of the size that the operator gives, when the stage has
// none yet, then the map's editor. The editor may ask for a run matrix that measures the map.
#include <algorithm>

#include "app/document/document.h"
#include "app/frames/machine/stage_control.h"
#include "app/setup/mapping_edit_page.h"
#include "app/setup/stage_mapping_dialogs.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

// In inches: at 25.4 units to the inch the size dialog opens with "12.70" in all three interval
// fields.
constexpr double kFirstSpacing = 0.5;

// Text that does not parse as a number counts as 0.
double Number(const std::string& text) {
    return ParseDouble(Trim(text)).value_or(0.0);
}

// Nominal and actual move by the same amount, so the error that a node records, the difference of
// the two, stays as it was. On the single rows of a map that is no grid the position is held as X,
// for Y and Z nodes too, which is why those callers pass 0 for `y`. A node that does not exist is
// skipped.
void Shift(CMotion& motion, int column, int row, double x, double y) {
    std::optional<CNode> node = motion.GetMapNode(column, row);
    if (!node)
        return;
    node->nominalX += x;
    node->actualX += x;
    node->nominalY += y;
    node->actualY += y;
    motion.SetMapNode(column, row, *node);
}

/// False when the operator declined, or asked for too few nodes.
bool CreateStageMap(CMotion& motion, double unitsPerInch) {
    CStageMappingDlg size;
    const std::string spacing = Printf("%.2f", kFirstSpacing * unitsPerInch);
    size.m_xInterval = size.m_yInterval = size.m_zInterval = spacing;
    if (!size.DoModal())
        return false;
    const int nx = ToInt(size.m_xNodes);
    const int ny = ToInt(size.m_yNodes);
    const int nz = std::max(ToInt(size.m_zNodes), 0);
    // The operator types in the display unit, the map is kept in inches: "50.8" at 25.4 units to
    // the inch becomes 2.
    const auto inches = [unitsPerInch](const std::string& text) {
        return Number(text) / unitsPerInch;
    };
    const double dx = inches(size.m_xInterval);
    const double dy = inches(size.m_yInterval);
    const double offsetX = inches(size.m_xStart);
    const double offsetY = inches(size.m_yStart);

    const bool grid = size.m_type == static_cast<int>(MapMode::Grid);
    // Judged before the first CreateMap, so that a refused size leaves the motion without a
    // half-made map.
    if (!AcceptsMapSize(grid, nx, ny))
        return false;
    if (grid) {
        motion.CreateMap(nx, ny, dx, dy);
        for (int row = 0; row < ny; ++row)
            for (int column = 0; column < nx; ++column)
                Shift(motion, column, row, offsetX, offsetY);
    } else {
        motion.CreateMap(nx, kMapRowX, dx, 0);
        motion.CreateMap(ny, kMapRowY, dy, 0);
        for (int index = 0; index < nx; ++index)
            Shift(motion, index, kMapRowX, offsetX, 0);
        for (int index = 0; index < ny; ++index)
            Shift(motion, index, kMapRowY, offsetY, 0);
    }
    motion.CreateMapZ(nz, inches(size.m_zInterval));
    // The count is read back from the motion, and the lower one ends the loop, so that no node is
    // shifted beyond what either side holds.
    const int shifted = std::min(motion.GetSetting(MotionSetting::MapZCount), nz);
    for (int index = 0; index < shifted; ++index)
        Shift(motion, index, kMapRowZ, inches(size.m_zStart), 0);
    return true;
}

}  // namespace

void StageControl::OnStageMapping() {
    CEngine& engine = App().Engine();
    CMotion& motion = App().Motion();
    // No Y nodes stands for no map. With a map the size dialog is skipped; declining it ends the
    // command before the editor opens.
    if (motion.GetMapYCount() == 0 &&
        !CreateStageMap(motion, UnitsPerInch(engine.GetControl().unit)))
        return;

    CMappingEditPage editor{engine, motion};
    // Read only now, because a map just created has set whether it is a grid.
    editor.m_mapMode =
        motion.GetSetting(MotionSetting::MapIsGrid) != 0 ? MapMode::Grid : MapMode::SegmentLinear;
    CKESheet sheet{TextId::StageMapping};
    sheet.AddPage(editor);
    if (!sheet.DoModal() || !editor.Requested().requested)
        return;
    const CMappingEditPage::AutoMapping& request = editor.Requested();
    App().Document().CreateMatrixFromMap({.mapFile = request.mapFile,
                                          .centerName = request.mapPoint,
                                          .pitch = request.offsetX,
                                          .rowPitch = request.offsetY});
}

}  // namespace kep
