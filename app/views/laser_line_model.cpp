/*
 * Fills the list of laser line readings straight from the engine each time a cell is asked for,
 * keeping no copy. Refresh only sets the row count, so it has to run when the lines change.
 */
#include "app/views/result_lists.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/document/document.h"
#include "engine/core/control.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_line.h"
#include "engine/engine.h"

namespace kep {

std::string CLaserLineModel::Heading(int column) const {
    return column == 0 ? "N" : fmt::format("{}", column);
}

int CLaserLineModel::CountRows() const {
    CEngine& engine = Document().Engine();
    // Column 0 holds the row numbers, which leaves 19 columns for lines.
    const int listed = std::min(engine.GetLaserLineTotal(), kColumns - 1);
    int rows = 0;
    for (int k = 0; k < listed; ++k) {
        if (const CLaserLine* line = engine.GetLaserLine(k))
            rows = std::max(rows, line->GetSize());
    }
    return rows;
}

// A line scanned again under the same number shows its new readings.
void CLaserLineModel::Refresh() {
    SetRowCount(CountRows());
}

/// The reading as the line holds it, in no unit of the display.
std::string CLaserLineModel::Cell(int row, int column) const {
    if (column == 0)
        return fmt::format("{}", row + 1);
    CEngine& engine = Document().Engine();
    const CLaserLine* line = engine.GetLaserLine(column - 1);
    // Lines differ in length: with 5 and 8 readings there are 8 rows, and the shorter line is
    // blank in the last three.
    if (!line || row >= line->GetSize())
        return {};
    if (!line->HasReading(row))
        return {};
    double reading = line->GetAtf(row);
    // Lines of another data type keep their readings in point objects; a missing point shows as
    // zero.
    if (line->GetDataType() != LaserData::Values) {
        const CPointObj4* point = line->GetAt(row);
        reading = point ? point->value : 0.0;
    }
    return fmt::format("{:.{}f}", reading, engine.GetControl().resultDigits);
}

}  // namespace kep
