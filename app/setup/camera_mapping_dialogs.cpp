#include "app/setup/camera_mapping_dialogs.h"

#include <utility>

#include "app/document/document.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/positions/position_facet.h"
#include "engine/devices/video_map.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

double Inches(const std::string& text, double unitsPerInch) {
    return ParseDouble(Trim(text)).value_or(0.0) / unitsPerInch;
}

/// The shift in the image, in pixels with y down, that the engine sees as this shift on the
/// machine: its own conversion of pixels to the machine, with the pixel sizes, the axis signs
/// and the camera's angle, undone.
std::pair<double, double> MachineShiftInImage(CEngine& engine, double x, double y) {
    const MachineOffset right = engine.ImageShiftToMachine(1, 0);
    const MachineOffset down = engine.ImageShiftToMachine(0, 1);
    const double determinant = right.x * down.y - down.x * right.y;
    return {(x * down.y - y * down.x) / determinant, (right.x * y - right.y * x) / determinant};
}

}  // namespace

// Calibration by the engine

CVideoMapDlg1::CVideoMapDlg1(CEngine& engine) : FormDialog{Id::VideoMapping}, m_engine{engine} {
    SetLayout(Column{
        Form{
            Choice(Id::Target, m_target, {TextId::Grid}),
            Field(EngineText::Diameter, m_diameter),
            Field(Phrase{Id::Interval} + " X", m_intervalX),
            Field(Phrase{Id::Interval} + " Y", m_intervalY),
        },
        Group{Id::Map, Row{Radios(m_map, {TextId::None, Id::Center})}},
        Row{Stretch{}, Button(Id::Map, [this] { Map(); })},
    });
    const CVMap& map = engine.GetVideoMapping();
    const double f = UnitsPerInch(engine.GetControl().unit);
    m_diameter = Printf("%.6f", map.GetDiameter() * f);
    m_intervalX = Printf("%.6f", map.GetSpaceX() * f);
    m_intervalY = Printf("%.6f", map.GetSpaceY() * f);
    m_map = engine.GetControl().mapPixel ? 1 : 0;
}

void CVideoMapDlg1::Map() {
    CONTROL_STRUCT& control = m_engine.GetControl();
    const double f = UnitsPerInch(control.unit);
    control.mapPixel = m_map == 1;
    CVMap& map = m_engine.GetVideoMapping();
    map.SetDiameter(Inches(m_diameter, f));
    map.SetSpaceX(Inches(m_intervalX, f));
    map.SetSpaceY(Inches(m_intervalY, f));
    // How it went shows in the map's own messages.
    m_engine.DoVideoMapping(MapCalibration::CircleOverStage);
}

void RunVideoMapping(CKEDoc& doc) {
    CVideoMapDlg1 mapping{doc.Engine()};
    mapping.DoModal();
}

// Calibration by hand

CVideoManualMapDlg::CVideoManualMapDlg(CEngine& engine, CKEDoc& doc)
    : FormDialog{Id::VideoMapping, DialogButtons::None}, m_engine{engine}, m_doc{doc} {
    const auto idle = [this] { return m_walk != Walk::Walking; };
    const auto walking = [this] { return m_walk == Walk::Walking; };
    const auto complete = [this] { return m_walk == Walk::Complete; };
    SetLayout(Column{
        Group{TextId::Grid, Row{Radios(m_grid, {Id::ThreeByThree, Id::FiveByFive})}},
        Row{
            Button(Id::Start, [this] { Start(); }).EnabledIf(idle),
            Button(Id::Map, [this] { MapNode(); }).EnabledIf(walking),
        },
        // OK builds the map from the walk, so it waits until every node has been measured.
        Row{
            Stretch{},
            Button(TextId::Ok, [this] { Accept(); }).EnabledIf(complete),
            Button(TextId::Cancel, [this] { Reject(); }),
        },
    });
}

void CVideoManualMapDlg::Start() {
    m_side = Side();
    m_column = 0;
    m_row = 0;
    m_walk = Walk::Walking;
    m_start = m_engine.GetToolPos();
    const Size image = m_engine.GetCameraImageSize();
    m_step = {(image.width - 2 * m_start.x) / (m_side - 1),
              (image.height - 2 * m_start.y) / (m_side - 1)};
    if (CVision* camera = m_engine.Vision())
        camera->ClearGraph(false);
}

void CVideoManualMapDlg::MapNode() {
    Node& node = m_nodes[m_column + m_row * m_side];
    m_engine.EnableReadCurrentPos(false);
    // A node whose target was not found would bend the map; it stays to be measured again.
    if (!m_engine.ProcessTool()) {
        ShowMessage(Tr(EngineText::ToolFailed));
        return;
    }
    const Point tool = m_engine.GetToolPos();
    node = {static_cast<double>(tool.x), static_cast<double>(tool.y), m_engine.GetEdgePos(0),
            m_engine.GetEdgePos(1)};
    if (++m_column == m_side) {
        m_column = 0;
        ++m_row;
    }
    const bool complete = m_column + m_row * m_side >= m_side * m_side;
    if (complete) {
        m_walk = Walk::Complete;
        m_column = m_row = 0;
    }
    m_doc.UpdateAllViews(Hint::Overlay);
    m_engine.MoveTool({m_start.x + m_step.width * m_column, m_start.y + m_step.height * m_row});
    m_engine.ShowTool();
}

bool CVideoManualMapDlg::OnApply() {
    if (m_walk != Walk::Complete)
        return false;
    const int count = m_side * m_side;
    const Node centre = m_nodes[count / 2];
    CVMap& map = m_engine.GetVideoMapping();
    if (!map.CreateMap(m_side, m_side))
        return true;
    for (int index = 0; index < count; ++index) {
        const Node& node = m_nodes[index];
        // Where the target lies in image pixels, the centre node's target taken as exact. The
        // found positions are the machine's, whose Y points up the image.
        const auto [dx, dy] =
            MachineShiftInImage(m_engine, node.foundX - centre.foundX, node.foundY - centre.foundY);
        if (CVNod* to = map.GetNode(index % m_side, index / m_side)) {
            to->gridX = node.toolX;
            to->gridY = node.toolY;
            to->targetX = centre.toolX + dx;
            to->targetY = centre.toolY + dy;
        }
    }
    return true;
}

}  // namespace kep
