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

/// Which distance types a step offers, by the sources it joins.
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

constexpr int kMeasureState = 0;
constexpr int kTypeState = 1;
constexpr int kTypeListState = 2;

}  // namespace

ResultRowsPage::ResultRowsPage(CEngine& engine, CFeature& feature, CItem& item, RowsPageSpec spec)
    : TolerancePage{engine, feature, item}, m_spec{std::move(spec)} {
    const MeasureStep step{item};
    m_measure = item.GetState(kMeasureState);
    if (!m_spec.types.empty())
        m_type = item.GetState(kTypeState);
    m_print = static_cast<int>(step.Print());
    m_mode = step.ToleranceMode();
    m_plane = static_cast<int>(step.Plane());
    for (std::size_t index = 0; index < RowCount(); ++index) {
        const CResult& result = item.m_arrResult[index];
        m_rows[index].Load(result, ToleranceRow::UnitsOf(engine, result));
    }
}

std::size_t ResultRowsPage::RowCount() const {
    return std::min({m_item.m_arrResult.size(), m_spec.rows, m_rows.size()});
}

void ResultRowsPage::OnInit() {
    ClampFrame();
    RefreshAllRows();
    const bool colour = m_item.m_wKind == StepKind::MeasureRgb;
    const auto editable = [this] { return Toleranced(); };
    SetLayout(Column{
        Row{
            Group{Id::Tolerance, Radios(m_mode, {TextId::NoTolerance, Id::PlusMinusTolerance})},
            Form{
                Choice(Id::Frame, m_frame, FrameNames())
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
                Field(Id::Name, m_name),
            },
            OutputGroup(),
        },
        Grid{
            ToleranceHeadings(),
            Each(static_cast<int>(RowCount()),
                 [this, editable](int row) { return m_rows[row].Cells(editable); }),
        },
    });
}

void ResultRowsPage::OnEdit() {
    RefreshAllRows();
}

void ResultRowsPage::RefreshAllRows() {
    for (std::size_t index = 0; index < RowCount(); ++index)
        m_rows[index].Refresh(m_item.m_arrResult[index], Toleranced());
}

bool ResultRowsPage::OnApply() {
    m_item.m_strRefName = NameOfFrame(m_frame);
    m_item.SetState(kMeasureState, std::max(m_measure, 0));
    if (!m_spec.types.empty())
        m_item.SetState(kTypeState, std::max(m_type, 0));
    for (std::size_t index = 0; index < RowCount(); ++index) {
        CResult& result = m_item.m_arrResult[index];
        m_rows[index].Save(result);
        StoreRoutes(result);
    }
    Recalculate();
    RefreshAllRows();
    return true;
}

void ResultRowsPage::WriteBack() {
    MeasureStep step{m_item};
    m_item.SetState(kMeasureState, std::max(m_measure, 0));
    step.SetPrint(static_cast<PrintCondition>(std::max(m_print, 0)));
    step.SetToleranceMode(std::max(m_mode, 0));
    if (m_plane >= 0)
        step.SetPlane(static_cast<ProjectionPlane>(m_plane));
    if (m_spec.frameOnOk)
        m_item.m_strRefName = NameOfFrame(m_frame);
    for (std::size_t index = 0; index < RowCount(); ++index) {
        CResult& result = m_item.m_arrResult[index];
        m_rows[index].Save(result);
        StoreOutputs(result);
        if (m_spec.keepsNominal)
            result.m_dBaseNominal = result.m_dNominal;
    }
    if (!m_item.m_arrResult.empty())
        m_engine.SaveTempResult(m_item.m_arrResult.front());
}

namespace {

RowsPageSpec ShapeSpec(const CItem& item) {
    const CSystemSettings& settings = App().Settings();
    RowsPageSpec spec;
    spec.rows = 5;
    spec.plane =
        (settings.model > 4000 || settings.typeCode == 9) && item.m_wKind != StepKind::MeasurePlane;
    spec.frameOnOk = item.m_wKind != StepKind::MeasureSphere;
    const bool typed =
        item.m_wKind == StepKind::MeasureDistance || item.m_wKind == StepKind::MeasureRgb;
    if (typed)
        spec.types = DistanceTypes(item.GetState(kTypeListState));
    return spec;
}

RowsPageSpec CircleSpec(const CItem& item) {
    RowsPageSpec spec;
    spec.rows = 7;
    spec.keepsNominal = item.m_wKind == StepKind::MeasureCircle;
    if (item.m_wKind == StepKind::MeasureCircle)
        spec.measures = {EngineText::Diameter, EngineText::Perimeter,
                         Phrase(EngineText::Diameter) + "P"};
    return spec;
}

}  // namespace

CTolerancePM5Page::CTolerancePM5Page(CEngine& engine, CFeature& feature, CItem& item)
    : ResultRowsPage{engine, feature, item, ShapeSpec(item)} {}

CToleranceCirclePage::CToleranceCirclePage(CEngine& engine, CFeature& feature, CItem& item)
    : ResultRowsPage{engine, feature, item, CircleSpec(item)} {}

bool SetupShapeStep(CEngine& engine, CFeature& feature, CItem& item) {
    return RunTolerancePage<CTolerancePM5Page>(engine, feature, item);
}

bool SetupCircleStep(CEngine& engine, CFeature& feature, CItem& item) {
    return RunTolerancePage<CToleranceCirclePage>(engine, feature, item);
}

}  // namespace kep
