// A run matrix whose parts lie at the nodes of the stage map. Before the matrix is made again, the
// map's nominal grid is turned by the mean angle through which the measured grid lies turned.
#include <cmath>
#include <optional>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "devbase/motion/motion.h"
#include "engine/engine.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

double Bearing(double dx, double dy) {
    return std::atan2(dy, dx);
}

/// How far the measured grid lies turned from the nominal one, counter-clockwise, as the mean over
/// the nodes of the upper right quarter, seen from the first node. Nothing without such nodes.
std::optional<double> MeanTurn(const CMotion& map) {
    const int columns = map.GetMapXCount();
    const int rows = map.GetMapYCount();
    const std::optional<CNode> origin = map.GetMapNode(0, 0);
    if (!origin)
        return std::nullopt;
    double sum = 0;
    int count = 0;
    for (int row = rows / 2; row < rows; ++row) {
        for (int column = columns / 2; column < columns; ++column) {
            const std::optional<CNode> node = map.GetMapNode(column, row);
            if (!node)
                continue;
            sum += Bearing(node->actualX - origin->actualX, node->actualY - origin->actualY) -
                   Bearing(node->nominalX - origin->nominalX, node->nominalY - origin->nominalY);
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

/// Of the two senses, the one that brings the last node of the first row nearer to where it was
/// measured; on a tie, clockwise.
double SignedTurn(const CMotion& map, double angle) {
    const std::optional<CNode> last = map.GetMapNode(map.GetMapXCount() - 1, 0);
    if (!last)
        return -angle;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double clockwise = last->nominalY * c - last->nominalX * s;
    const double counter = last->nominalX * s + last->nominalY * c;
    return std::abs(clockwise - last->actualY) <= std::abs(counter - last->actualY) ? -angle
                                                                                    : angle;
}

/// About the origin of the machine.
void TurnNominals(CMotion& map, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int row = 0; row < map.GetMapYCount(); ++row) {
        for (int column = 0; column < map.GetMapXCount(); ++column) {
            std::optional<CNode> node = map.GetMapNode(column, row);
            if (!node)
                continue;
            const double x = node->nominalX;
            const double y = node->nominalY;
            node->nominalX = x * c - y * s;
            node->nominalY = x * s + y * c;
            map.SetMapNode(column, row, *node);
        }
    }
}

}  // namespace

bool RunFrameFacet::AlignStageMap() {
    m_mapMatrix = false;
    CMotion& motion = App().Motion();
    // A controller that applies the map itself keeps it as it is.
    if (motion.GetSetting(MotionSetting::ErrorMap) == 0) {
        const std::optional<double> angle = MeanTurn(motion);
        if (!angle)
            return false;
        TurnNominals(motion, SignedTurn(motion, *angle));
    }
    // The operator looks at the turned map in its editor, which makes the next matrix from it.
    Engine().SetRunMatrixCenterType(0);
    App().SendCommand(CommandId::StageMapping);
    return true;
}

bool RunFrameFacet::CreateMatrixFromMap(const MapMatrixRequest& request) {
    m_mapMatrix = true;
    m_lastMapRequest = request;
    CEngine& engine = Engine();
    if (engine.FindItem(request.centerName, 0, -1) < 0) {
        ShowMessage("There is not map point!", Buttons::Ok, Severity::Warning);
        return false;
    }
    CMotion& motion = App().Motion();
    if (motion.GetSetting(MotionSetting::ErrorMap) == 0 &&
        !motion.OpenMapdata(request.mapFile, 0, 0))
        return false;

    const int columns = motion.GetMapXCount();
    const int rows = motion.GetMapYCount();
    engine.SetRunMatrixCenterType(1);
    engine.SetRunMatrixCenterName(request.centerName);
    engine.SetRunMatrixType(static_cast<int>(MatrixType::Grid));
    if (!engine.CreateRunMatrix(static_cast<int>(MatrixType::Grid), 1, 1, rows, columns, 0)) {
        ShowMessage("Fail to create matrix!", Buttons::Ok, Severity::Warning);
        return false;
    }
    engine.SetRunMatrixAlignmentCounts(2);
    CRunMatrix& matrix = engine.GetRunMatrix();
    matrix.EnableOption(MatrixOption::LoadPart, false);
    matrix.EnableOptionConf(MatrixConfig::MeasuredFirstPoint, false);
    matrix.EnableOptionConf(MatrixConfig::OpenProgram, false);

    const CMainFrame& frame = MainFrame();
    matrix.firstAlignment = {frame.GetAxisPos(0), frame.GetAxisPos(1), frame.GetAxisPos(2)};
    // The second alignment point is the last node of the first row.
    matrix.alignmentVector = {request.pitch * (columns - 1), 0, 0};
    matrix.partPitch = {request.pitch, request.rowPitch, 0};
    matrix.vectorA = {static_cast<double>(request.first), static_cast<double>(request.second), 0};
    matrix.partOffset = {};
    matrix.inPanelOffset = {};
    matrix.panelPitch = {};

    App().SendCommand(CommandId::RunMatrix);
    return true;
}

}  // namespace kep
