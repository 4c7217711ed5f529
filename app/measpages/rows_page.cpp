/*
 * Runs the tolerance pages that show a step's results as rows. A spec built from the step's kind
 * fixes the rows and lists, and ResultRowsPage does the rest from it. Load copies the step into
 * the page's members, the layout binds to those members, and each edit refreshes the rows. An
 * apply writes the choices and edited limits back, recalculates and refreshes, while StoreSettings
 * and StoreRow write the page's values to the step for their caller. EditRows builds the page and
 * hands it to EditMeasurement.
 */
#include "app/measpages/rows_page.h"

#include <algorithm>
#include <utility>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"

namespace kep {

namespace {

/// The row whose unit the step's size is shown in.
constexpr std::size_t kSizeRow = 3;

}  // namespace

// The position in the list is what the step stores as its type, so the order must not change.
// Selectors 2, 3 and 6 take the first 5, 9 or 3 entries of one list, and a position means the same
// in each; for 9 to 11 position 0 is the average instead.
std::vector<Phrase> DistanceTypes(int selector) {
    const std::vector<Phrase> all{TextId::Centers,   TextId::Nearest,  TextId::Farthest,
                                  TextId::Tangent1,  TextId::Tangent2, TextId::Tangent12,
                                  TextId::Tangent21, TextId::NearFar,  TextId::FarNear};
    const auto first = [&](std::size_t count) {
        return std::vector<Phrase>(all.begin(), all.begin() + count);
    };
    switch (selector) {
    case 2: return first(5);
    case 3: return first(9);
    case 6: return first(3);
    case 9:
    case 10:
    case 11: return {TextId::Average, TextId::Minimum, TextId::Maximum};
    default: return {};
    }
}

ResultRowsPage::ResultRowsPage(RowsPageSpec spec)
    : CTolerancePage{TextId::Tolerance}, m_spec{std::move(spec)} {}

void ResultRowsPage::Load() {
    const MeasureStep step{Step()};
    m_measure = MeasurementChoices{Step()}.Measure();
    // Without a list m_type stays -1, and OnApply then leaves the step's type alone.
    if (!m_spec.types.empty())
        m_type = MeasurementChoices{Step()}.Type();
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    m_plane = static_cast<int>(step.Plane());
    for (std::size_t index = 0; index < RowCount(); ++index) {
        const CResult& result = Step().m_arrResult[index];
        // A taught nominal is the actual, which it matches to the list's decimals.
        m_rows[index].Load(result, ToleranceRow::ListedUnitsOf(Engine(), result), -1, false,
                           ToleranceRow::ListedDigits(Engine(), result.GetDigit()));
        // After the row's Load, which sets the caption from the result's title. Rows beyond the
        // given captions keep that title.
        if (index < m_spec.captions.size())
            m_rows[index].caption = m_spec.captions[index];
    }
    if (m_spec.size) {
        // The fourth result lends the size its digits; a step with fewer rows uses 4. A size of
        // 0.5 at a factor of 25.4 and 3 digits is shown as 12.700.
        const int digits = kSizeRow < RowCount() ? Step().m_arrResult[kSizeRow].GetDigit() : 4;
        m_size.Show(Step().m_dData * SizeUnits().shown, digits);
    }
}

RowUnits ResultRowsPage::SizeUnits() const {
    return {.shown = LengthFactor(Engine())};
}

// The smallest of three bounds, so that no loop runs past the results or the seven rows held. A
// spec of 7 rows on a step with 5 results shows 5.
std::size_t ResultRowsPage::RowCount() const {
    return std::min({Step().m_arrResult.size(), m_spec.rows, m_rows.size()});
}

void ResultRowsPage::OnInit() {
    ClampFrame();
    // Fills the texts that the readouts of the layout take.
    RefreshAllRows();
    const bool colour = Step().m_wKind == StepKind::MeasureRgb;
    const auto cells = [this](int row) {
        // Only a cone's or a line's row 6 gets here with the present specs: circles stop at 6
        // rows, and the other pages keep the default of 7, which their rows do not reach. The
        // other rows ask Toleranced() through a lambda, so they can follow the mode as it is
        // switched.
        if (static_cast<std::size_t>(row) >= m_spec.editableFrom)
            return m_rows[row].Cells(true);
        return m_rows[row].Cells([this] { return Toleranced(); });
    };
    // Frame, measure and type are applied as soon as they change, since the results are calculated
    // from them. The plane has no such handler and reaches the step in StoreSettings.
    SetLayout(Column{
        Row{
            Group{Id::Tolerance, Radios(m_mode, {TextId::NoTolerance, Id::PlusMinusTolerance})},
            Form{
                Choice(Id::Frame, m_frameIndex, FrameNames())
                    .OnChange([this] { Apply(); })
                    .ShownIf(!colour && !FrameNames().empty()),
                Choice(TextId::Measure, m_measure, m_spec.measures)
                    .OnChange([this] { Apply(); })
                    .ShownIf(!m_spec.measures.empty()),
                Choice(TextId::Plane, m_plane, {"X-Y", "Y-Z", "Z-X", "3D"})
                    .ShownIf(m_spec.plane && !colour),
                Choice(Id::Type, m_type, m_spec.types)
                    .OnChange([this] { Apply(); })
                    .ShownIf(!m_spec.types.empty() && !colour),
                Field(Id::Size, m_size.text)
                    .Accepts(Mask::Decimal)
                    .ShownIf(m_spec.size && Engine().GetAxes() > 3),
                Field(Id::Name, m_name),
            },
            OutputGroup(),
        },
        Grid{
            ToleranceHeadings(),
            Each(static_cast<int>(RowCount()), cells),
        },
    });
}

void ResultRowsPage::OnEdit() {
    RefreshAllRows();
}

void ResultRowsPage::RefreshAllRows() {
    for (std::size_t index = 0; index < RowCount(); ++index)
        m_rows[index].Refresh(Step().m_arrResult[index], Toleranced());
}

// Choices and limits must be in the step before Recalculate, which works on the step, and the rows
// are refreshed last to show its new figures.
bool ResultRowsPage::OnApply() {
    Step().m_strRefName = FrameNameAt(Engine(), m_frameIndex);
    // A list with nothing chosen gives -1, which is stored as the first choice.
    MeasurementChoices{Step()}.SetMeasure(std::max(m_measure, 0));
    if (!m_spec.types.empty())
        MeasurementChoices{Step()}.SetType(std::max(m_type, 0));
    // An untouched size is not written, so its round trip through the display unit cannot alter
    // it. Keep then makes the typed text the one shown, and the next apply does not store it
    // again.
    if (m_size.Edited()) {
        Step().m_dData = SizeUnits().Store(m_size.Number());
        m_size.Keep();
    }
    for (std::size_t index = 0; index < RowCount(); ++index) {
        CResult& result = Step().m_arrResult[index];
        m_rows[index].Save(result);
        StoreRoutes(result);
    }
    Recalculate();
    RefreshAllRows();
    return true;
}

void ResultRowsPage::StoreSettings() {
    MeasureStep step{Step()};
    StoreStepChoices();
    MeasurementChoices{Step()}.SetMeasure(std::max(m_measure, 0));
    // A negative plane means that none was loaded or chosen, and the step keeps its own.
    if (m_plane >= 0)
        step.SetPlane(static_cast<ProjectionPlane>(m_plane));
}

// The index may lie beyond the rows shown, but not beyond the step's results: such a result has no
// limits to save and still gets its outputs.
void ResultRowsPage::StoreRow(int index) {
    CResult& result = Step().m_arrResult[index];
    if (static_cast<std::size_t>(index) < RowCount())
        m_rows[index].Save(result);
    StoreOutputs(result);
    // After Save, so that a nominal typed on the page becomes the reference as well: 10 edited to
    // 10.2 gives 10.2 in both.
    if (m_spec.keepsNominal)
        result.m_dBaseNominal = result.m_dNominal;
}

namespace {

// Slots keep row 3 with their 4 rows, so the size still takes its digits from a result.
RowsPageSpec ShapeSpec(const CItem& item) {
    const CSystemSettings& settings = App().Settings();
    RowsPageSpec spec;
    spec.rows = 5;
    spec.size = true;
    spec.plane = settings.Machine().OffersShapePlanes() && item.m_wKind != StepKind::MeasurePlane;
    // For a sphere the frame is still written by each apply, which does not ask EditsFrame.
    spec.frameOnOk = item.m_wKind != StepKind::MeasureSphere;
    const bool typed =
        item.m_wKind == StepKind::MeasureDistance || item.m_wKind == StepKind::MeasureRgb;
    // The list may come back empty for a selector without a choice; the page then hides it and
    // stores no type.
    if (typed)
        spec.types = DistanceTypes(MeasurementChoices{item}.TypeList());
    if (item.m_wKind == StepKind::MeasureSlot) {
        // A slot shows its length, width, centre and angle: four rows on either page.
        spec.rows = 4;
        spec.adjust = {.rows = 4, .cellRows = 4};
        spec.keepsNominal = true;
    }
    return spec;
}

// Starts from seven rows, the last of them editable without a tolerance mode; the circle kinds cut
// this to six.
RowsPageSpec CircleSpec(const CItem& item) {
    RowsPageSpec spec;
    spec.rows = 7;
    spec.editableFrom = 6;
    switch (item.m_wKind) {
    case StepKind::MeasureCircle:
        // The position in this list is stored as the step's measure, so new entries belong at the
        // end.
        spec.measures = {EngineText::Diameter, EngineText::Perimeter,
                         Phrase(EngineText::Diameter) + "P"};
        // A circle takes the rows and the reference nominal of a circle in space too, and adds
        // only the list of measures.
        [[fallthrough]];
    case StepKind::MeasureCircle3D:
        spec.rows = 6;
        spec.keepsNominal = true;
        spec.adjust = {.rows = 6, .cellRows = 6};
        break;
    case StepKind::MeasureLine: spec.adjust = {.rows = 7, .cellRows = 7}; break;
    default: break;
    }
    return spec;
}

RowsPageSpec PointSpec(const CItem& item) {
    RowsPageSpec spec;
    spec.rows = 3;
    spec.adjust = {.rows = 3, .cellRows = 3};
    if (item.m_wKind == StepKind::MeasurePoint) {
        spec.captions = {"X", "Y", "Z"};
        // The reference nominal is kept only when all three coordinates are there.
        spec.keepsNominal = item.m_arrResult.size() >= 3;
    }
    return spec;
}

}  // namespace

// The spec is worked out once, from the kind the step has when the page is built.
CTolerancePM5Page::CTolerancePM5Page(const CItem& item) : ResultRowsPage{ShapeSpec(item)} {}

CToleranceCirclePage::CToleranceCirclePage(const CItem& item) : ResultRowsPage{CircleSpec(item)} {}

CTolerancePointPage::CTolerancePointPage(const CItem& item) : ResultRowsPage{PointSpec(item)} {}

// The page lives on the stack for the length of the edit, and its own spec supplies the rows of
// the adjust page.
template <class Page>
bool EditRows(CEngine& engine, CFeature& feature, CItem& item) {
    Page page{item};
    return EditMeasurement(engine, feature, item, page, page.Spec().adjust);
}

// The template's body is visible in this source alone, so each page class used elsewhere needs its
// line here, or the link fails.
template bool EditRows<CTolerancePM5Page>(CEngine&, CFeature&, CItem&);
template bool EditRows<CToleranceCirclePage>(CEngine&, CFeature&, CItem&);
template bool EditRows<CTolerancePointPage>(CEngine&, CFeature&, CItem&);

}  // namespace kep
