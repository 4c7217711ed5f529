// A tolerance page with a row for each result of the step. The pages of shapes and distances, of
// circles, cones and lines, differ only in what `RowsPageSpec` says.
#pragma once

#include <array>
#include <vector>

#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"

namespace kep {

struct RowsPageSpec {
    std::size_t rows = 5;
    /// What state 0 chooses; no list when empty.
    std::vector<Phrase> measures;
    /// What state 1 chooses; no list when empty.
    std::vector<Phrase> types;
    /// Whether the projection plane is offered.
    bool plane = false;
    /// The frame is written by OK as well as by each apply.
    bool frameOnOk = true;
    /// The nominal becomes the reference nominal on OK.
    bool keepsNominal = false;
};

class ResultRowsPage : public TolerancePage {
public:
    ResultRowsPage(CEngine& engine, CFeature& feature, CItem& item, RowsPageSpec spec);

    /// What OK writes beyond the page's apply: the choices, the limits and routes of every row,
    /// and the first result as the engine's latest.
    void WriteBack();

    std::size_t RowCount() const;

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    void RefreshAllRows();
    bool Toleranced() const { return m_mode > 0; }

    RowsPageSpec m_spec;
    std::array<ToleranceRow, 7> m_rows;
    int m_measure = -1;
    int m_type = -1;
    int m_plane = -1;
};

/// Distances, slots, spheres, cylinders, planes, lines in space and colours: up to five results.
class CTolerancePM5Page : public ResultRowsPage {
public:
    CTolerancePM5Page(CEngine& engine, CFeature& feature, CItem& item);
};

/// Circles, cones and lines: up to seven results.
class CToleranceCirclePage : public ResultRowsPage {
public:
    CToleranceCirclePage(CEngine& engine, CFeature& feature, CItem& item);
};

/// Edits a measurement of a shape or distance in its sheet; true after OK.
bool SetupShapeStep(CEngine& engine, CFeature& feature, CItem& item);
/// Edits a circle, cone or line measurement in its sheet; true after OK.
bool SetupCircleStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
