#include "app/toolpanels/tool_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "devbase/util/plane_geometry.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {

/// One property of a tool: which write it belongs to, and how it passes between engine and panel.
struct PropertyRow {
    ToolProperty property;
    PanelGroup group;
    void (*read)(CToolPanel&, const CEngine&);
    void (*write)(CToolPanel&, CEngine&);
};

namespace {

constexpr double kDegreesPerStep = 45.0;  // tool directions are eighths of a turn
constexpr int kFirstModelWithInView = 1000;
constexpr bool kNever = false;

using enum ToolProperty;
using enum PanelGroup;

}  // namespace

const PropertyRow& CToolPanel::RowOf(ToolProperty property) {
    using P = CToolPanel;
    // clang-format off
    static const PropertyRow kPropertyTable[] = {
        {EdgeKind, Geometry,
         [](P& p, const CEngine& e) { p.m_edgeType = e.GetToolEdgeType(); },
         [](P& p, CEngine& e) { e.SetToolEdgeType(p.m_edgeType); }},
        {Centre, Geometry,
         [](P& p, const CEngine& e) { p.m_centre = e.GetToolPos0(); },
         [](P& p, CEngine& e) { e.MoveTool0(p.m_centre); }},
        {Radii, Geometry,
         [](P& p, const CEngine& e) { p.m_size = e.GetToolSize(); },
         [](P& p, CEngine& e) { e.SizeTool(p.m_size); }},
        {Length, Geometry,
         [](P& p, const CEngine& e) { p.m_size = e.GetToolSize(); p.m_length = 2 * p.m_size.x; },
         [](P& p, CEngine& e) { e.SizeTool(ToolSize{p.m_length / 2, e.GetToolSize().y}); }},
        {Direction, Geometry,
         [](P& p, const CEngine& e) {
             p.m_degrees = static_cast<int>(e.GetToolDirection() * kDegreesPerStep); },
         [](P& p, CEngine& e) { e.RotateTool(p.m_degrees / kDegreesPerStep); }},
        {ScanSign, Geometry,
         [](P& p, const CEngine& e) { p.m_scanOut = e.GetToolScanSign() ? 1 : 0; },
         [](P& p, CEngine& e) { e.SetToolScanSign(p.m_scanOut == 1); }},
        {Colour, Geometry,
         [](P& p, const CEngine& e) { p.m_colour = e.GetToolColor(); },
         [](P& p, CEngine& e) { e.SetToolColor(p.m_colour); }},
        {FixedThreshold, Parameters,
         [](P& p, const CEngine& e) { p.m_fixedThreshold = e.GetToolFixThreshold(); },
         [](P& p, CEngine& e) { e.SetToolFixThreshold(p.m_fixedThreshold); }},
        {RelativeThreshold, Parameters,
         [](P& p, const CEngine& e) { p.m_relativeThreshold = e.GetToolRelThreshold(); },
         [](P& p, CEngine& e) { e.SetToolRelThreshold(p.m_relativeThreshold); }},
        // Shown in whole per cent; an outlier limit that was not edited keeps its decimals.
        {Outlier, Parameters,
         [](P& p, const CEngine& e) {
             p.m_exactOutlier = e.GetToolOutlier();
             p.m_outlier = static_cast<int>(p.m_exactOutlier); },
         [](P& p, CEngine& e) {
             if (p.m_outlier != static_cast<int>(p.m_exactOutlier))
                 e.SetToolOutlier(p.m_outlier); }},
        {EdgePolarity, Parameters,
         [](P& p, const CEngine& e) { p.m_polarity = e.GetToolPolarity(); },
         [](P& p, CEngine& e) { e.SetToolPolarity(p.m_polarity); }},
        {Interval, Parameters,
         [](P& p, const CEngine& e) { p.m_interval = e.GetToolInterval() - 1; },
         [](P& p, CEngine& e) { e.SetToolInterval(p.m_interval + 1); }},
        {Fit, Parameters,
         [](P& p, const CEngine& e) { p.m_fit = e.GetToolCircle(); },
         [](P& p, CEngine& e) { e.SetToolCircle(p.m_fit); }},
        {Filter, Parameters,
         [](P& p, const CEngine& e) { p.m_noiseFilter = e.GetToolNoiseFilter(); },
         [](P& p, CEngine& e) { e.SetToolNoiseFilter(p.m_noiseFilter); }},
        {Pause, Parameters,
         [](P& p, const CEngine& e) { p.m_pause = e.IfToolPause(); },
         [](P& p, CEngine& e) { e.EnableToolPause(p.m_pause); }},
        {Export, Parameters,
         [](P& p, const CEngine& e) { p.m_export = e.IfToolExport(); },
         [](P& p, CEngine& e) { e.EnableToolExport(p.m_export); }},
        {Focus, Parameters,
         [](P& p, const CEngine& e) { p.m_focus = e.IfToolFocus(); },
         [](P& p, CEngine& e) { e.EnableToolFocus(p.m_focus); }},
        {InView, Parameters,
         [](P& p, const CEngine& e) { p.m_inView = e.IfToolInView(); },
         [](P& p, CEngine& e) { e.EnableToolInView(p.m_inView); }},
        {Rank, Parameters,
         [](P& p, const CEngine& e) {
             const BytePair rank = e.GetToolRank();
             p.m_rank = rank.low;
             p.m_rankWindow = rank.high; },
         [](P& p, CEngine& e) { e.SetToolRank({p.m_rank, p.m_rankWindow}); }},
    };
    // clang-format on

    return *std::ranges::find(kPropertyTable, property, &PropertyRow::property);
}

CToolPanel::CToolPanel(CKEDoc& document, ToolType type,
                       std::initializer_list<ToolProperty> properties)
    : m_document{document}, m_type{type}, m_properties{properties} {
    std::ranges::sort(m_properties);
    m_shape.SetShape(60, 65, 30, 40);
}

CEngine& CToolPanel::Engine() const {
    return m_document.Engine();
}

bool CToolPanel::EditsActiveTool() const {
    return Engine().GetTool() && Engine().GetToolID() == m_type;
}

Action CToolPanel::Writes(PanelGroup group) {
    return [this, group] { m_pending |= static_cast<unsigned>(group); };
}

void CToolPanel::Load() {
    if (!EditsActiveTool())
        return;
    Read(Geometry);
    Read(Parameters);
}

void CToolPanel::Read(PanelGroup group) {
    for (const ToolProperty property : m_properties) {
        const PropertyRow& row = RowOf(property);
        if (row.group == group)
            row.read(*this, Engine());
    }
    ReadOwn(Engine());
}

void CToolPanel::Store() {
    const unsigned pending = std::exchange(m_pending, 0);
    if (!EditsActiveTool())
        return;
    if (pending & static_cast<unsigned>(Geometry)) {
        Write(Geometry);
        UpdateOtherViews(Hint::Overlay);
    }
    if (pending & static_cast<unsigned>(Parameters))
        Write(Parameters);
}

void CToolPanel::Write(PanelGroup group) {
    for (const ToolProperty property : m_properties) {
        const PropertyRow& row = RowOf(property);
        if (row.group == group)
            row.write(*this, Engine());
    }
    WriteOwn(Engine(), group);
}

void CToolPanel::AskPrompt() {
    // The box's state reaches the tool before the question is asked.
    m_pending &= ~static_cast<unsigned>(Parameters);
    if (!EditsActiveTool())
        return;
    Write(Parameters);
    if (!m_pause)
        return;
    CInputDlg prompt{Id::Prompt};
    prompt.m_text = Engine().GetToolPromptString();
    if (prompt.DoModal())
        Engine().SetToolPromptString(prompt.m_text);
}

std::string CToolPanel::InDisplayUnits(double inches) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    return fmt::format("{:.{}f}", inches * control.unitFactor, std::max(control.displayDigits, 0));
}

bool CToolPanel::HasPoints() const {
    return Engine().GetToolEdgeTotal() >= 1;
}

form::Item CToolPanel::Caption(Phrase toolName) const {
    return Label([toolName] { return Tr(toolName) + " " + Tr(EngineText::ToolTitle); });
}

form::Item CToolPanel::CentreFields() {
    return Form{
        Field(Id::CenterX, m_centre.x)
            .Spin(-300, 300)
            .Accepts(Mask::Digits)
            .OnChange(Writes(Geometry)),
        Field(Id::CenterY, m_centre.y)
            .Spin(-220, 220)
            .Accepts(Mask::Digits)
            .OnChange(Writes(Geometry)),
    };
}

form::Item CToolPanel::ColourChoice(Phrase caption) {
    return Choice(std::move(caption), m_colour, ColourList()).OnChange(Writes(Geometry));
}

form::Item CToolPanel::ScanChoice() {
    return Choice(Id::Scan, m_scanOut, ScanList()).OnChange(Writes(Geometry));
}

form::Item CToolPanel::EdgeParameters(bool withOutlier, bool withInterval) {
    return Form{
        Field(Id::Fixed, m_fixedThreshold)
            .Spin(0, 50)
            .Accepts(Mask::Digits)
            .OnChange(Writes(Parameters)),
        Field(Id::Relative, m_relativeThreshold)
            .Spin(0, 80)
            .Accepts(Mask::Digits)
            .OnChange(Writes(Parameters)),
        Field(Id::Outlier, m_outlier)
            .Spin(0, 80)
            .Unit("%")
            .Accepts(Mask::Digits)
            .ShownIf([withOutlier] { return withOutlier; })
            .OnChange(Writes(Parameters)),
        Choice(Id::Interval, m_interval, Entries::Numbers(1, 10))
            .ShownIf([withInterval] { return withInterval; })
            .OnChange(Writes(Parameters)),
        Choice(Id::Polarity, m_polarity, PolarityList()).OnChange(Writes(Parameters)),
        Choice(Id::NoiseFilter, m_noiseFilter, NoiseFilterList()).OnChange(Writes(Parameters)),
    };
}

form::Item CToolPanel::OptionChecks() {
    const CSystemSettings& settings = m_document.Settings();
    const bool pauseShown = !settings.IsModelSeries1();
    const bool inViewShown = settings.model >= kFirstModelWithInView;
    return Group{
        Id::Option,
        Column{
            Check(Id::Pause, m_pause).ShownIf([pauseShown] { return pauseShown; }).OnChange([this] {
                AskPrompt();
            }),
            Check(Id::Export, m_export).OnChange(Writes(Parameters)),
            Check(EngineText::FocusTool, m_focus).ShownIf(kNever).OnChange(Writes(Parameters)),
            Check(Id::InView, m_inView)
                .ShownIf([inViewShown] { return inViewShown; })
                .OnChange(Writes(Parameters)),
        }};
}

form::Item CToolPanel::PointReadouts() {
    return Form{
        Readout(Id::Points, [this] { return std::to_string(Engine().GetToolEdgeTotal()); }),
        Readout("X",
                [this] {
                    return HasPoints() ? InDisplayUnits(Engine().GetToolCenter().x) : std::string{};
                }),
        Readout("Y",
                [this] {
                    return HasPoints() ? InDisplayUnits(Engine().GetToolCenter().y) : std::string{};
                }),
    };
}

form::Item CToolPanel::RingFields() {
    return Form{
        Field("R", m_size.y).Spin(0, 400).Accepts(Mask::Digits).OnChange(Writes(Geometry)),
        Field("r", m_size.x).Spin(0, 400).Accepts(Mask::Digits).OnChange(Writes(Geometry)),
        ScanChoice(),
        ColourChoice(Id::Color),
    };
}

form::Item CToolPanel::DiameterReadout() {
    return Form{Readout(EngineText::Diameter, [this] {
        return HasPoints() ? InDisplayUnits(Engine().GetToolCenter().z) : std::string{};
    })};
}

form::Entries CToolPanel::ColourList() {
    return {TextId::Red, TextId::Green, TextId::Blue, TextId::Black, TextId::White};
}

form::Entries CToolPanel::PolarityList() {
    return {TextId::Both, TextId::BlackToWhite, TextId::WhiteToBlack};
}

form::Entries CToolPanel::NoiseFilterList() {
    return {TextId::None, TextId::Weak, TextId::Medium, TextId::Strong};
}

form::Entries CToolPanel::RankList() {
    return {TextId::Dominant, TextId::Set,    TextId::First, TextId::Second,
            TextId::Third,    TextId::Fourth, TextId::Fifth, TextId::Sixth,
            TextId::Seventh,  TextId::Eighth, TextId::Ninth, TextId::Tenth};
}

form::Entries CToolPanel::ScanList() {
    return {TextId::In, TextId::Out};
}

}  // namespace kep
