#include "app/rundialogs/matrix_pages.h"

#include <fmt/format.h>

#include "app/document/commands/text_program_dialogs.h"
#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/drawing/canvas.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kTwoPoints = 2;
constexpr int kSelection = 1;
constexpr int kRandom = 2;
constexpr int kPaintMargin = 15;
constexpr int kPaintTop = 25;
constexpr Size kMapArea{420, 300};

/// Visits every part from the first, as the run walks them.
template <class Visit>
void ForEachPart(CRunMatrix& matrix, Visit&& visit) {
    matrix.ResetIndex();
    do {
        if (CPart* part = matrix.GetActivePart(); part && visit(*part))
            return;
    } while (matrix.IncreaseIndex());
}

}  // namespace

form::Item CMatrixGridPage::XyzGroup(const Phrase& title, const std::string& name,
                                     CDPoint& point) const {
    // Bound as numbers, so that what is merely shown rounded keeps its exact value.
    const double factor = m_engine.GetControl().unitFactor;
    const int digits = m_engine.GetControl().displayDigits;
    return Group{title, Row{
                            Field("X", point.x).Scale(factor).Digits(digits).Named(name + " X"),
                            Field("Y", point.y).Scale(factor).Digits(digits).Named(name + " Y"),
                            Field("Z", point.z).Scale(factor).Digits(digits).Named(name + " Z"),
                        }};
}

CMatrixGridPage::CMatrixGridPage(CEngine& engine, std::array<std::string, 2> lightNames)
    : FormPage{Id::Setting}, m_engine{engine}, m_lightNames{std::move(lightNames)} {
    const auto twoPoints = [this] { return m_alignment == kTwoPoints; };
    const auto gridInGrid = [this] { return IsGridInGrid(); };
    SetLayout(Row{
        Column{
            Group{Id::Alignment,
                  Row{
                      Radio(TextId::None, m_alignment, 0),
                      Radio(Id::OnePoint, m_alignment, 1),
                      Radio(Id::TwoPoint, m_alignment, 2),
                  }},
            XyzGroup(Id::Start, "Start", m_start),
            Check(Id::UpdateStartPosition, m_updateStart),
            XyzGroup(EngineText::Distance, "Distance", m_distance).EnabledIf(twoPoints),
            XyzGroup(TextId::Offset, "Offset", m_offset),
            XyzGroup(Id::Spacing, "Spacing", m_spacing),
            Group{Id::SubGrid,
                  Column{
                      XyzGroup(TextId::Offset, "Sub Grid Offset", m_subOffset),
                      XyzGroup(Id::Spacing, "Sub Grid Spacing", m_subSpacing),
                  }}
                .ShownIf(gridInGrid),
            Stretch(),
        },
        Column{
            Check(Id::MoveToLoadUnload, m_loadUnload),
            XyzGroup(Id::LoadUnload, "Load", m_load).EnabledIf(&m_loadUnload),
            Group{Id::Repeat,
                  Row{
                      Check(Id::Enable, m_repeat),
                      Check(Id::ReAlignment, m_realign),
                      Field("N", m_repeatCount).Width(5),
                  }},
            Group{TextId::Program,
                  Column{
                      Check(Id::AutoLoadProgram, m_autoLoad),
                      Row{Field(TextId::Program, m_programFile).Unlabelled().EnabledIf(&m_autoLoad),
                          Button(TextId::Browse, [this] { Browse(); }).EnabledIf(&m_autoLoad)},
                  }},
            Group{Id::Lighting,
                  Column{
                      Check(Id::LightingAndZoom, m_lightingAndZoom),
                      Form{
                          Field([this] { return m_lightNames[0]; }, m_topLight)
                              .Spin(0, 100)
                              .Named("Top light"),
                          Field([this] { return m_lightNames[1]; }, m_backLight)
                              .Spin(0, 100)
                              .Named("Back light"),
                          Field(Id::Zoom, m_zoom).Spin(0, 10),
                      },
                  }},
            Check("Part ID", m_partId),
            Stretch(),
        },
    });
}

bool CMatrixGridPage::IsGridInGrid() const {
    return m_engine.GetRunMatrix().GetMatrixType() == MatrixType::GridInGrid;
}

void CMatrixGridPage::OnInit() {
    const CRunMatrix& matrix = m_engine.GetRunMatrix();
    m_lightingAndZoom = matrix.alignmentLighting > 0;
    m_topLight = matrix.alignmentTopLight;
    m_backLight = matrix.alignmentBottomLight;
    m_zoom = matrix.alignmentZoom;
    m_alignment = matrix.alignmentCount;
    m_loadUnload = matrix.IfOptionEnabled(MatrixOption::LoadPart);
    m_partId = matrix.IfOptionEnabled(MatrixOption::KeptForWindow);
    m_updateStart = matrix.IfOptionConfEnabled(MatrixConfig::MeasuredFirstPoint);
    m_repeat = matrix.IfOptionConfEnabled(MatrixConfig::Repeat);
    m_autoLoad = matrix.IfOptionConfEnabled(MatrixConfig::OpenProgram);
    m_realign = matrix.IfOptionConfEnabled(MatrixConfig::Realign);
    m_repeatCount = matrix.repeat;
    m_programFile = matrix.programName;
    m_load = matrix.loadPosition;
    // A matrix as every one starts is offered the Start that measures the first part where the
    // program was taught, the one that it runs from.
    m_start = m_engine.GetRunMatrixStart();
    m_distance = matrix.alignmentVector;
    m_offset = matrix.partOffset;
    if (IsGridInGrid()) {
        m_spacing = matrix.panelPitch;
        m_subOffset = matrix.inPanelOffset;
        m_subSpacing = matrix.partPitch;
    } else {
        m_spacing = matrix.partPitch;
        m_subOffset = {};
        m_subSpacing = {};
    }
}

bool CMatrixGridPage::OnApply() {
    CRunMatrix& matrix = m_engine.GetRunMatrix();
    matrix.alignmentLighting = m_lightingAndZoom ? 1 : 0;
    matrix.alignmentTopLight = m_topLight;
    matrix.alignmentBottomLight = m_backLight;
    matrix.alignmentZoom = m_zoom;
    matrix.alignmentCount = m_alignment;
    matrix.repeat = m_repeatCount;
    matrix.programName = m_programFile;
    matrix.EnableOption(MatrixOption::LoadPart, m_loadUnload);
    matrix.EnableOption(MatrixOption::KeptForWindow, m_partId);
    matrix.EnableOptionConf(MatrixConfig::MeasuredFirstPoint, m_updateStart);
    matrix.EnableOptionConf(MatrixConfig::Repeat, m_repeat);
    matrix.EnableOptionConf(MatrixConfig::OpenProgram, m_autoLoad);
    matrix.EnableOptionConf(MatrixConfig::Realign, m_realign);
    matrix.loadPosition = m_load;
    matrix.firstAlignment = m_start;
    matrix.setUp = true;
    matrix.alignmentVector = m_distance;
    matrix.partOffset = m_offset;
    if (IsGridInGrid()) {
        matrix.panelPitch = m_spacing;
        matrix.inPanelOffset = m_subOffset;
        matrix.partPitch = m_subSpacing;
    } else {
        matrix.partPitch = m_spacing;
    }
    return true;
}

void CMatrixGridPage::Browse() {
    const auto file = Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Open,
                                                     .filter = "*.*||",
                                                     .defaultExtension = "*",
                                                     .name = "*.*"});
    if (file)
        m_programFile = file->string();
}

CMatrixGridLayoutPage::CMatrixGridLayoutPage(CEngine& engine)
    : FormPage{Id::Map}, m_engine{engine} {
    const int parts = std::max(
        1, static_cast<int>(static_cast<std::uint16_t>(engine.GetRunMatrix().GetMaxPartCount())));
    SetLayout(Column{
        Row{Choice(TextId::Measure, m_measureType, {TextId::All, TextId::Selection, TextId::Random})
                .OnChange([this] {
                    if (m_measureType == 0)
                        m_engine.GetRunMatrix().Reset();
                }),
            Field(TextId::Random, m_randomCount).Spin(1, parts).Unlabelled().ShownIf([this] {
                return m_measureType == kRandom;
            }),
            Button(Id::Reverse, [this] { Reverse(); }).ShownIf([this] {
                return m_measureType == kSelection;
            }),
            Stretch()},
        Painted("Matrix", kMapArea, [this](Canvas& canvas) { Paint(canvas); })
            .OnPress([this](Point at, Size area) { Press(at, area); }),
    });
}

void CMatrixGridLayoutPage::OnInit() {
    const CRunMatrix& matrix = m_engine.GetRunMatrix();
    m_measureType = static_cast<int>(matrix.measureType);
    m_randomCount = matrix.randomCount;
}

void CMatrixGridLayoutPage::Lay(Size area) const {
    m_engine.InitDrawRunMatrix({kPaintMargin, kPaintMargin + kPaintTop, area.width - kPaintMargin,
                                area.height - kPaintMargin},
                               1);
}

void CMatrixGridLayoutPage::Paint(Canvas& canvas) const {
    Lay(canvas.DeviceSize());
    m_engine.DrawRunMatrix(canvas);
}

void CMatrixGridLayoutPage::Press(Point at, Size area) {
    if (m_measureType != kSelection)
        return;
    Lay(area);
    ForEachPart(m_engine.GetRunMatrix(), [at](CPart& part) {
        if (!part.CheckSelection(at))
            return false;
        part.EnableSelection(!part.IfSelected());
        return true;
    });
}

void CMatrixGridLayoutPage::Reverse() {
    ForEachPart(m_engine.GetRunMatrix(), [](CPart& part) {
        part.EnableSelection(!part.IfSelected());
        return false;
    });
}

bool CMatrixGridLayoutPage::OnApply() {
    CRunMatrix& matrix = m_engine.GetRunMatrix();
    matrix.measureType = static_cast<MatrixMeasure>(m_measureType);
    matrix.randomCount = m_randomCount;
    return true;
}

bool SetUpRunMatrix(CKEDoc& doc, int pages) {
    CEngine& engine = doc.Engine();
    engine.InitRunMatrix();
    const auto& sources = doc.Settings().lighting.sources;
    CMatrixGridPage parameters{engine, {sources[0], sources[1]}};
    CMatrixGridLayoutPage layout{engine};
    CKESheet sheet{Id::Matrix};
    if (pages & kMatrixParameters)
        sheet.AddPage(parameters);
    if (pages & kMatrixLayout)
        sheet.AddPage(layout);
    if (!sheet.DoModal())
        return false;
    doc.UpdateAllViews(Hint::Display);
    return true;
}

void SetUpMatrixCommand(CKEDoc& doc) {
    if (doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        SetUpRunMatrix(doc);
}

bool SetUpAndRunMatrix(CKEDoc& doc) {
    return SetUpRunMatrix(doc) && App().SendCommand(CommandId::RunMatrix);
}

}  // namespace kep
