/*
 * Fills a form with the settings of one listed tool and writes the form back into tools of the
 * same kind, with one page class serving five kinds. Each derived constructor supplies only
 * labels, entries and limits, plus the dialog whose groups decide which fields exist. OnInit lists
 * the tools and binds the fields to members; TransferLine then moves data between those members
 * and the engine's tool, through Show in one direction and Write in the other. Show and Write must
 * stay exact inverses in units, axes and index offsets, because hidden settings also travel
 * through the same members.
 */
#include "app/measpages/bulk/tool_bulk_pages.h"

#include <algorithm>
#include <cmath>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

// The rank list and the focus switch travel with the other settings without being shown.
constexpr bool kNeverShown = false;

constexpr double kDegreesPerUnit = 45.0;  // the tool keeps directions in eighths of a turn

int Truncated(double value) {
    return static_cast<int>(value);  // towards zero, as the boxes show whole numbers
}

// Brings any whole number of degrees into one turn, from 0 up to but not including kFullTurn. fmod
// keeps the sign of its first argument, so -45 degrees gives -1 unit and needs a full turn added;
// 90 degrees gives 2.
double Direction(int degrees) {
    const double units = std::fmod(degrees / kDegreesPerUnit, kFullTurn);
    return units < 0 ? units + kFullTurn : units;
}

}  // namespace

// The base is built first, so the title is read before traits is moved from, and the dialog is
// already in place when ChoiceDialog() is asked for its groups.
CSelToolPage::CSelToolPage(CEngine& engine, ToolPageTraits traits,
                           std::unique_ptr<CUpdateChoiceDlg> choice)
    : CBulkEditPage{traits.title, std::move(choice)},
      m_engine{engine},
      m_traits{std::move(traits)},
      m_groups{ChoiceDialog().Groups()} {}

// The groups offered by the choice dialog stand for what this kind of tool has: they decide both
// which fields appear and which Write may touch.
bool CSelToolPage::Has(UpdateGroup group) const {
    return std::ranges::find(m_groups, group) != m_groups.end();
}

bool CSelToolPage::HasTools() const {
    return m_engine.GetListToolCount(m_traits.type) > 0;
}

void CSelToolPage::OnInit() {
    using enum UpdateGroup;
    m_showInView = App().Settings().Machine().OffersInView();
    std::vector<std::string> names;
    // The names keep the engine's order, since TransferLine uses the line number as the index of
    // the tool within its type.
    for (const CTool& tool : m_engine.GetListTools(m_traits.type))
        names.push_back(tool.m_strName);
    ListLines(std::move(names));

    const bool arc = Has(Arc);
    // The choices in these lists are stored by position: Show and Write cast the index to the
    // tool's value, so reordering entries changes what gets written.
    const Entries colors{TextId::Red, TextId::Green, TextId::Blue, TextId::Black, TextId::White};
    const Entries polarities{TextId::Both, TextId::BlackToWhite, TextId::WhiteToBlack};
    const Entries filters{TextId::None, TextId::Weak, TextId::Medium, TextId::Strong};
    const Entries ranks{TextId::Dominant, TextId::Set,     TextId::All,    TextId::First,
                        TextId::Second,   TextId::Third,   TextId::Fourth, TextId::Fifth,
                        TextId::Sixth,    TextId::Seventh, TextId::Eighth, TextId::Ninth,
                        TextId::Tenth};
    // The interval list gets at least one entry, whatever the traits say. The fixed threshold has
    // three alternative fields, all bound to m_fixed, so Show and Write need not know which one is
    // in use.
    SetLayout(Row{
        ListColumn("Tools"),
        Column{
            Form{
                Field(Id::CenterX, m_x).Spin(-300, 300).Accepts(Mask::Digits),
                Field(Id::CenterY, m_y).Spin(-220, 220).Accepts(Mask::Digits),
                Field(EngineText::Angle, m_angle)
                    .Spin(0, 360)
                    .Wraps()
                    .Accepts(Mask::Digits)
                    .ShownIf(Has(Angle)),
                Field(EngineText::Arc, m_arc).Spin(0, 180).Accepts(Mask::Digits).ShownIf(arc),
                Field(m_traits.firstSize, m_firstSize).Spin(0, 400).Accepts(Mask::Digits),
                Field(m_traits.secondSize, m_secondSize).Spin(0, 400).Accepts(Mask::Digits),
                Choice(Id::Type, m_type, m_traits.types).ShownIf(Has(Type)),
                Choice(Id::Edge, m_edge, ranks).ShownIf(kNeverShown),
                Choice(TextId::Fit, m_fit, {TextId::Fit, TextId::Inner, TextId::Outer})
                    .ShownIf(Has(Fit)),
                Choice(Id::Interval, m_interval,
                       Entries::Numbers(1, std::max(1, m_traits.intervals)))
                    .ShownIf(Has(Interval)),
                Choice(Id::Polarity, m_polarity, polarities).ShownIf(Has(Polarity)),
                Choice(Id::Scan, m_scan, {TextId::In, TextId::Out}).ShownIf(Has(Scan)),
                Choice(Id::NoiseFilter, m_filter, filters).ShownIf(Has(Filter)),
                Field(Id::Outlier, m_outlier).Unit("%").Accepts(Mask::Digits).ShownIf(Has(Outlier)),
                Choice(Id::Color, m_color, colors),
            },
            Group{
                Id::Threshold,
                Form{
                    m_traits.fixedSpin ? Field(Id::Fixed, m_fixed).Spin(0, 50).Accepts(Mask::Digits)
                    : Has(Outlier)     ? Field(Id::Fixed, m_fixed).Accepts(Mask::Digits)
                                       : Field(Id::Threshold, m_fixed).Accepts(Mask::Digits),
                    Field(Id::Relative, m_relative).Accepts(Mask::Digits).ShownIf(Has(Outlier)),
                }},
            Group{Id::Option,
                  Row{
                      Check(Id::Pause, m_pause),
                      Check(Id::Export, m_export),
                      Check(Id::Focus, m_focus).ShownIf(kNeverShown),
                      Check(Id::InView, m_inView).ShownIf(&m_showInView),
                  }}
                .ShownIf(Has(Option)),
        },
    });
}

// A line without a tool is skipped in both directions, leaving the form as it was.
void CSelToolPage::TransferLine(int line, bool save, bool allFields) {
    CTool* tool = m_engine.GetListTool(m_traits.type, line);
    if (!tool)
        return;
    if (save)
        Write(*tool, allFields);
    else
        Show(*tool);
}

// Positions are shown relative to the image centre with Y pointing up, while the tool counts Y
// downwards. With the centre at (320, 240), a tool at (300, 200) shows as -20, 40.
void CSelToolPage::Show(const CTool& tool) {
    const Point center = m_engine.GetImageCenter();
    const int scale = m_traits.doubledSize ? 2 : 1;
    m_x = tool.m_wX - center.x;
    m_y = center.y - tool.m_wY;
    // The first size is the tool's Y size and the second its X size; Write passes them to SetSize
    // in the opposite order for that reason.
    m_firstSize = tool.m_wSizeY * scale;
    m_secondSize = tool.m_wSizeX * scale;
    if (Has(UpdateGroup::Arc)) {
        // An arc shows its start and its sweep, not its end: a start of 1 and an end of 3 units
        // appear as 45 and 90 degrees.
        m_angle = Truncated(tool.m_dStartAngle * kDegreesPerUnit);
        m_arc = Truncated((tool.m_dEndAngle - tool.m_dStartAngle) * kDegreesPerUnit);
    } else {
        m_angle = Truncated(tool.m_dDirection * kDegreesPerUnit);
    }
    m_type = static_cast<int>(tool.GetEdgeType());
    m_edge = tool.GetRank().low;
    m_fit = static_cast<int>(tool.GetCircle());
    // The tool counts intervals from 1 and the list from 0; Write adds the 1 back.
    m_interval = tool.m_wInterval - 1;
    m_polarity = static_cast<int>(tool.GetPolarity());
    m_scan = tool.GetFlag(ToolFlag::ScanSign) ? 1 : 0;
    m_filter = static_cast<int>(tool.GetNoiseFilter());
    m_outlier = Truncated(tool.m_dOutlier);
    m_fixed = tool.m_wFixThreshold;
    m_relative = tool.m_wRelThreshold;
    m_pause = tool.GetFlag(ToolFlag::Pause);
    m_export = tool.GetFlag(ToolFlag::Export);
    m_focus = tool.GetFlag(ToolFlag::Focus);
    m_inView = tool.GetFlag(ToolFlag::InView);
    m_color = tool.m_wColor;
}

// Writes group by group, so that an update of many tools leaves the groups not ticked as each tool
// has them.
void CSelToolPage::Write(CTool& tool, bool allFields) const {
    using enum UpdateGroup;
    // allFields overrides the ticks but not Has: a group that this kind lacks is never written.
    const auto writes = [&](UpdateGroup group) {
        return Has(group) && (allFields || IsChosen(group));
    };
    // Narrows to the tool's 16-bit fields without a check; values outside 0 to 65535 would wrap.
    const auto word = [](int value) { return static_cast<std::uint16_t>(value); };
    if (writes(Position)) {
        const Point center = m_engine.GetImageCenter();
        tool.SetPos({m_x + center.x, center.y - m_y});
    }
    if (writes(Size)) {
        const int scale = m_traits.doubledSize ? 2 : 1;
        tool.SetSize(m_secondSize / scale, m_firstSize / scale);
    }
    // Arc tools keep a start and an end besides the direction, so their two groups are handled
    // together.
    if (Has(Arc))
        WriteAngles(tool, writes(Angle), writes(Arc));
    else if (writes(Angle))
        tool.m_dDirection = Direction(m_angle);
    if (writes(Type))
        tool.SetEdgeType(static_cast<EdgeType>(m_type));
    // Only the low end of the rank passes through the form; the high end is taken from the tool
    // being written.
    if (writes(Edge))
        tool.SetRank({m_edge, tool.GetRank().high});
    if (writes(Fit))
        tool.SetCircle(static_cast<CircleFit>(m_fit));
    if (writes(Interval))
        tool.m_wInterval = word(m_interval + 1);
    // The type needs its namespace here because the using enum above brings in an enumerator also
    // called Polarity, which hides it.
    if (writes(Polarity))
        tool.SetPolarity(static_cast<kep::Polarity>(m_polarity));
    if (writes(Scan))
        tool.SetFlag(ToolFlag::ScanSign, m_scan == 1);
    if (writes(Filter))
        tool.SetNoiseFilter(static_cast<NoiseFilter>(m_filter));
    if (writes(Outlier))
        tool.m_dOutlier = m_outlier;
    if (writes(Threshold)) {
        tool.m_wFixThreshold = word(m_fixed);
        // Same condition as the field for the relative threshold: where it is not shown, the tool
        // keeps its own value.
        if (Has(Outlier))
            tool.m_wRelThreshold = word(m_relative);
    }
    // The four flags go as one group, including those whose boxes are hidden; these carry the
    // value of the tool last shown.
    if (writes(Option)) {
        tool.SetFlag(ToolFlag::Pause, m_pause);
        tool.SetFlag(ToolFlag::Export, m_export);
        tool.SetFlag(ToolFlag::Focus, m_focus);
        tool.SetFlag(ToolFlag::InView, m_inView);
    }
    if (writes(Color))
        tool.m_wColor = word(m_color);
}

// The direction goes first because the sweep starts from the tool's m_dDirection, whether just
// written or kept from before.
void CSelToolPage::WriteAngles(CTool& tool, bool direction, bool sweep) const {
    if (direction)
        tool.m_dDirection = Direction(m_angle);
    if (!sweep)
        return;
    // The sweep is held between nothing and one full turn. The end is not wrapped: direction 7
    // with 90 degrees ends at 9, so that end minus start still gives the sweep in Show.
    const double width = std::clamp(m_arc / kDegreesPerUnit, 0.0, kFullTurn);
    tool.m_dStartAngle = tool.m_dDirection;
    tool.m_dEndAngle = tool.m_dDirection + width;
}

// The position in types is what m_type holds and is cast to EdgeType, so the order of these
// entries matters.
CSelToolEdgePage::CSelToolEdgePage(CEngine& engine)
    : CSelToolPage{engine,
                   {.type = ToolType::Edge,
                    .title = EngineText::EdgeTool,
                    .firstSize = Id::Width,
                    .secondSize = Id::Length,
                    .types = {TextId::All, TextId::Min, TextId::Max, TextId::Average,
                              TextId::Convolution, TextId::Multiple},
                    .intervals = 5},
                   std::make_unique<CUpdateEdgeToolDlg>()} {}

// R is bound to the tool's Y size and r to its X size, as on every page here.
CSelToolCirclePage::CSelToolCirclePage(CEngine& engine)
    : CSelToolPage{engine,
                   {.type = ToolType::Circle,
                    .title = EngineText::CircleTool,
                    .firstSize = "R",
                    .secondSize = "r",
                    .intervals = 10},
                   std::make_unique<CUpdateCircleToolDlg>()} {}

CSelToolArcPage::CSelToolArcPage(CEngine& engine)
    : CSelToolPage{engine,
                   {.type = ToolType::Arc,
                    .title = EngineText::ArcTool,
                    .firstSize = EngineText::Radius,
                    .secondSize = "r",
                    .intervals = 10},
                   std::make_unique<CUpdateArcToolDlg>()} {}

// With fixedSpin off, the fixed threshold is a plain digits field without the 0 to 50 spin range.
CSelToolLinewidthPage::CSelToolLinewidthPage(CEngine& engine)
    : CSelToolPage{engine,
                   {.type = ToolType::Linewidth,
                    .title = EngineText::LinewidthTool,
                    .firstSize = Id::Width,
                    .secondSize = Id::Length,
                    .types = {TextId::Average, TextId::Min, TextId::Max},
                    .intervals = 5,
                    .fixedSpin = false},
                   std::make_unique<CUpdateLineWidthToolDlg>()} {}

// With doubledSize the form shows twice the stored sizes: a stored 30 appears as 60, and 60 is
// written back as 30.
CSelToolAreaPage::CSelToolAreaPage(CEngine& engine)
    : CSelToolPage{engine,
                   {.type = ToolType::Area,
                    .title = EngineText::AreaTool,
                    .firstSize = Id::Width,
                    .secondSize = Id::Length,
                    .types = {EngineText::Area},
                    .fixedSpin = false,
                    .doubledSize = true},
                   std::make_unique<CUpdateAreaToolDlg>()} {}

}  // namespace kep
