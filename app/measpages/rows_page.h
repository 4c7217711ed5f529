// A tolerance page with a row for each result of the step. The pages of shapes and distances, of
// circles, cones and lines, and of points differ only in what `RowsPageSpec` says.
#pragma once

#include <array>
#include <vector>

#include "app/measpages/measurement_edit.h"
#include "app/measpages/result_rows.h"
#include "app/measpages/tolerance_page.h"
#include "app/stepdialogs/setup_routine.h"

namespace kep {

/// Which distance types a distance step offers, by the selector in its state 2 that says what
/// kinds of sources it joins; none for a selector that offers no choice.
std::vector<Phrase> DistanceTypes(int selector);

struct RowsPageSpec {
    std::size_t rows = 5;
    /// Rows from this one on stay editable without a tolerance mode.
    std::size_t editableFrom = 7;
    /// What state 0 chooses; no list when empty.
    std::vector<Phrase> measures;
    /// What state 1 chooses; no list when empty.
    std::vector<Phrase> types;
    /// Whether the projection plane is offered.
    bool plane = false;
    /// OK writes the frame as well as each apply.
    bool frameOnOk = true;
    /// The nominal becomes the reference nominal on OK.
    bool keepsNominal = false;
    /// Whether the step's size is offered, in the unit of row 3.
    bool size = false;
    /// Captions of the rows where the results' own titles are not shown.
    std::vector<std::string> captions;
    /// The rows of the adjust page.
    AdjustRows adjust;
};

class ResultRowsPage : public CTolerancePage {
public:
    explicit ResultRowsPage(RowsPageSpec spec);

    void Load() override;
    /// The choices of the page: measure, print, tolerance mode and plane.
    void StoreSettings() override;
    /// The limits of the row, and the routes and units of every result.
    void StoreRow(int index) override;
    bool EditsFrame() const override { return m_spec.frameOnOk; }

    std::size_t RowCount() const;
    const RowsPageSpec& Spec() const { return m_spec; }

private:
    void OnInit() override;
    void OnEdit() override;
    bool OnApply() override;

    void RefreshAllRows();
    bool Toleranced() const { return m_mode > 0; }
    /// Of the step's size, which is held in lengths.
    RowUnits SizeUnits() const;

    RowsPageSpec m_spec;
    std::array<ToleranceRow, 7> m_rows;
    TypedNumber m_size;
    int m_measure = -1;
    int m_type = -1;
    int m_plane = -1;
};

/// Distances, colours, spheres, cylinders, planes, lines in space and slots: up to five results.
class CTolerancePM5Page : public ResultRowsPage {
public:
    explicit CTolerancePM5Page(const CItem& item);
};

/// Circles, circles in space, cones and lines: up to seven results.
class CToleranceCirclePage : public ResultRowsPage {
public:
    explicit CToleranceCirclePage(const CItem& item);
};

/// Points, line widths, thicknesses and auto balls: up to three lengths.
class CTolerancePointPage : public ResultRowsPage {
public:
    explicit CTolerancePointPage(const CItem& item);
};

/// Edits the step on the page of that class in its sheet; true after OK.
template <class Page>
bool EditRows(CEngine& engine, CFeature& feature, CItem& item);

// The routines of one page differ only in the kinds they serve, which the page reads itself.
inline constexpr SetupRoutine SetupDistanceStep = &EditRows<CTolerancePM5Page>;
inline constexpr SetupRoutine SetupSphereStep = &EditRows<CTolerancePM5Page>;
inline constexpr SetupRoutine SetupCylinderStep = &EditRows<CTolerancePM5Page>;
inline constexpr SetupRoutine SetupSlotStep = &EditRows<CTolerancePM5Page>;
inline constexpr SetupRoutine SetupConeStep = &EditRows<CToleranceCirclePage>;
inline constexpr SetupRoutine SetupCircleMeasureStep = &EditRows<CToleranceCirclePage>;
inline constexpr SetupRoutine SetupLineMeasureStep = &EditRows<CToleranceCirclePage>;
inline constexpr SetupRoutine SetupPointMeasureStep = &EditRows<CTolerancePointPage>;
inline constexpr SetupRoutine SetupLinewidthStep = &EditRows<CTolerancePointPage>;
inline constexpr SetupRoutine SetupAutoBallStep = &EditRows<CTolerancePointPage>;

}  // namespace kep
