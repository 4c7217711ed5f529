// A run matrix whose parts lie at the nodes of the stage map. Before the matrix is made again, the
// map's nominal grid is turned by the mean angle through which the measured grid lies turned.
#include <cmath>
#include <optional>

#include "app/document/document.h"
#include "devbase/motion/motion.h"
#include "platform/not_built.h"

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
    return NotBuilt("the run matrix from the stage map");
}

}  // namespace kep
