// Controls that the tool panels have in common: the caption, the centre fields, the search
// settings, the option checks and the read-outs of what a search found.

#include <fmt/format.h>

#include <algorithm>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panel.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {
namespace {
using enum PanelGroup;

/// The width of a stepped field in pixels, degrees, grey levels or percent: a sign and three
/// digits.
constexpr int kStepDigits = 4;

}  // namespace

// The stored value is in inches; the control's unit factor turns it into the unit on display, and
// the text has a fixed number of decimals. With a factor of 25.4 and two decimals, 0.5 becomes
// "12.70".
std::string CToolPanel::InDisplayUnits(double inches, Decimals decimals) const {
    return fmt::format("{:.{}f}", inches * UnitFactor(), DigitsOf(decimals));
}

// An unsearched record's centre is the picture's corner, which is no place the tool found.
std::string CToolPanel::FoundCentre(double EdgeStruct::*axis, Decimals decimals) {
    if (!HasFound())
        return {};
    // The member pointer picks the coordinate, so one routine serves both axes and the check above
    // cannot differ between them.
    return InDisplayUnits(Engine().GetToolFoundPos().*axis, decimals);
}

// A tool without a record counts as not found, so callers need no null test of their own.
bool CToolPanel::HasFound() const {
    const CTool* record = Record();
    return record && record->m_seenFrom;
}

// Tells whether the points held by the engine belong to the present run. A total below one settles
// it at once; otherwise the step at the run line must have been run in this run.
bool CToolPanel::HasPoints() const {
    const CEngine& engine = Engine();
    if (engine.GetToolEdgeTotal() < 1)
        return false;
    // A step that the run has not yet reached holds what its tool found on the part before.
    const CItem* step = engine.GetItem(engine.GetRunLine());
    // With no step at the run line there is nothing to be out of date, so the total alone decides.
    return !step || engine.IfRunInThisRun(*step);
}

// The result goes to fmt as a precision, and fmt throws on a negative one, so a negative setting
// counts as no decimals.
int CToolPanel::DigitsOf(Decimals decimals) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    return std::max(decimals == Decimals::Display ? control.displayDigits : control.resultDigits,
                    0);
}

double CToolPanel::UnitFactor() const {
    return Engine().GetControl().unitFactor;
}

form::Item CToolPanel::Caption(Phrase toolName) const {
    return Label(toolName + " " + EngineText::ToolTitle);
}

// Puts the search fields into the threshold group and leaves the rest to ToolColumns. A panel
// whose search column is built otherwise can call ToolColumns itself. The exported action travels
// on to OptionChecks and may be empty.
form::Item CToolPanel::EdgeToolForm(Phrase toolName, const Item& position, const Item& found,
                                    const Item& search, Action exported) {
    return ToolColumns(std::move(toolName), position, found, Group{Id::Threshold, search},
                       std::move(exported));
}

form::Item CToolPanel::ToolColumns(Phrase toolName, const Item& position, const Item& found,
                                   const Item& searchColumn, Action exported) {
    return Column{
        Caption(std::move(toolName)),
        // Three columns on a wide pane; on a narrower one the position and search groups stand
        // side by side over the found points; on the narrowest every group is stacked.
        Flow{
            Flow{Group{Id::Position, position}, searchColumn},
            Column{found, OptionChecks(std::move(exported))},
        },
    };
}

// The field captioned R edits m_size.y and the one captioned r edits m_size.x; keep that pairing
// when reordering them.
form::Item CToolPanel::RingFields() {
    return Each{{
        CentreFields(),
        SizeField("R", m_size.y),
        SizeField("r", m_size.x),
        ScanChoice(),
        ColourChoice(),
    }};
}

// The guide line takes its decimals from a callable instead of a number, so that the control's
// setting is read when the field asks for it, not fixed when the panel is built.
form::Item CToolPanel::StraightFields() {
    return Each{{
        CentreFields(),
        AngleField(m_degrees),
        FullSizeFields(),
        ColourChoice(),
        Field(Id::GuideLine, m_guideLine)
            .Digits([this] { return DigitsOf(Decimals::Result); })
            .OnChange(Writes(Geometry)),
    }};
}

form::Item CToolPanel::EdgeSearchFields(int outlierMost, int intervalMost, IntervalTold told,
                                        Entries polarity) {
    // Only with IntervalTold::Yes does a new interval also tell the views that the tool was
    // tested; otherwise the action stays empty and the change is just written.
    const Action tell = told == IntervalTold::Yes ? TellAllViews(Hint::ToolTested) : Action{};
    return Each{{
        ThresholdFields(),
        OutlierField(outlierMost),
        Choice(Id::Interval, m_interval, Entries::Numbers(1, intervalMost))
            .OnChange(Writes(Parameters, tell)),
        PolarityChoice(std::move(polarity)),
        NoiseFilterChoice(),
    }};
}

/// The width, in characters, of a position read-out that stands under its edit in a narrow pane.
constexpr int kStackedDigits = 7;

// Lays out each axis as an edit in pixels with its converted place beside it, or beneath it when
// stacked. Unlike CentreFields, it leaves to the caller what a change sets off. The row helper may
// hold changed by reference because it is used only before this routine returns.
form::Item CToolPanel::CentreRows(const Action& changed, bool stacked) {
    const auto row = [this, &changed, stacked](int Point::*axis, Phrase caption, Id readout,
                                               int most, double CONTROL_STRUCT::*pixel) {
        // Offsets from the image centre: negative to its left and below it.
        Item edit = Field(std::move(caption), m_centre.*axis)
                        .Spin(-most, most)
                        .Accepts(Mask::Decimal)
                        .OnChange(changed)
                        .Width(kStepDigits);
        // Pixels times the axis's pixel scale give inches, which InDisplayUnits converts. An
        // offset of 120 at 0.005 inches a pixel is 0.6 inches, or "15.24" with a factor of 25.4
        // and two decimals. The callable outlives the helper's call, so it holds axis and pixel by
        // value.
        Item place = Readout(readout, [this, axis, pixel] {
                         return InDisplayUnits(m_centre.*axis * Engine().GetControl().*pixel,
                                               Decimals::Display);
                     }).Unlabelled();
        if (stacked)
            place.Width(kStackedDigits);
        // Both results are wrapped in Item because the conditional operator needs one common type
        // for the two kinds of layout.
        return stacked ? Item{Each{{std::move(edit), std::move(place)}}}
                       : Item{Row{std::move(edit), std::move(place)}};
    };
    // The limits are those of CentreFields; change them together, or the two forms of the centre
    // will accept different offsets.
    return Each{{
        row(&Point::x, "X", Id::CenterX, 300, &CONTROL_STRUCT::pixelX),
        row(&Point::y, "Y", Id::CenterY, 220, &CONTROL_STRUCT::pixelY),
    }};
}

form::Item CToolPanel::CentreFields() {
    // Offsets from the image centre: negative to its left and below it.
    return Each{{
        Field(Id::CenterX, m_centre.x)
            .Spin(-300, 300)
            .Accepts(Mask::Decimal)
            .OnChange(Writes(Geometry))
            .Width(kStepDigits),
        Field(Id::CenterY, m_centre.y)
            .Spin(-220, 220)
            .Accepts(Mask::Decimal)
            .OnChange(Writes(Geometry))
            .Width(kStepDigits),
    }};
}

form::Item CToolPanel::FullSizeFields() {
    return Each{{SizeField(Id::Width, m_width), SizeField(Id::Length, m_length)}};
}

// Widths, lengths and radii all come through here, so the limit of 400 holds for each of them and
// a change to it reaches all the panels that use it.
form::Item CToolPanel::SizeField(Phrase caption, int& value) {
    return Field(std::move(caption), value)
        .Spin(0, 400)
        .Accepts(Mask::Digits)
        .OnChange(Writes(Geometry))
        .Width(kStepDigits);
}

// An angle has no end stop, hence the wrapping: stepping up from most goes on at 0. The caller
// sets most, as not all tools need the same span of angles.
form::Item CToolPanel::AngleField(int& degrees, int most) {
    return Field(EngineText::Angle, degrees)
        .Spin(0, most)
        .Wraps()
        .Unit("°")
        .Accepts(Mask::Digits)
        .OnChange(Writes(Geometry))
        .Width(kStepDigits);
}

form::Item CToolPanel::ColourChoice() {
    return Choice(Id::Color, m_colour, ColourList()).OnChange(Writes(Geometry));
}

form::Item CToolPanel::ScanChoice() {
    return Choice(Id::Scan, m_scanOut, ScanList()).OnChange(Writes(Geometry));
}

form::Item CToolPanel::TypeChoice(Entries entries) {
    return Choice(Id::Type, m_edgeType, std::move(entries)).OnChange(Writes(Geometry));
}

// The two thresholds have different upper limits, 50 for the fixed and 80 for the relative one.
// Both are written as parameters, not as geometry like the size and position fields.
form::Item CToolPanel::ThresholdFields() {
    return Each{{
        Field(Id::Fixed, m_fixedThreshold)
            .Spin(0, 50)
            .Accepts(Mask::Digits)
            .OnChange(Writes(Parameters))
            .Width(kStepDigits),
        Field(Id::Relative, m_relativeThreshold)
            .Spin(0, 80)
            .Accepts(Mask::Digits)
            .OnChange(Writes(Parameters))
            .Width(kStepDigits),
    }};
}

// The limit is the caller's: the edge panel passes 50, the line width and slot panels 80.
form::Item CToolPanel::OutlierField(int most) {
    return Field(Id::Outlier, m_outlier)
        .Spin(0, most)
        .Unit("%")
        .Accepts(Mask::Digits)
        .OnChange(Writes(Parameters))
        .Width(kStepDigits);
}

// Edits the same value as the interval in EdgeSearchFields but has no follow-up action, so a
// change here is written without telling the views of a test.
form::Item CToolPanel::IntervalChoice(int most) {
    return Choice(Id::Interval, m_interval, Entries::Numbers(1, most)).OnChange(Writes(Parameters));
}

form::Item CToolPanel::PolarityChoice(Entries entries) {
    return Choice(Id::Polarity, m_polarity, std::move(entries)).OnChange(Writes(Parameters));
}

form::Item CToolPanel::NoiseFilterChoice() {
    return Choice(Id::NoiseFilter, m_noiseFilter, NoiseFilterList()).OnChange(Writes(Parameters));
}

form::Item CToolPanel::OptionChecks(Action exported) {
    const CSystemSettings& settings = m_document.Settings();
    // This and the next flag are plain values taken while the form is built, so the checks do not
    // follow a later change of the settings until the panel is made again.
    const bool pauseShown = !settings.IsModelSeries1();
    const bool inViewShown = settings.Machine().OffersInView();
    return Group{
        Id::Option,
        // Pause and Export on one line, In View on the next.
        Column{
            Flow{
                Check(Id::Pause, m_pause).ShownIf(pauseShown).OnChange([this] { AskPrompt(); }),
                Check(Id::Export, m_export).OnChange([this, exported] {
                    // The panel's own action comes before the write, so that what it alters is
                    // written too: the edge panel clears m_pole here when Export is unticked.
                    // Panels without such an action pass an empty one, hence the test.
                    if (exported)
                        exported();
                    Writes(Parameters)();
                }),
            },
            Flow{
                Check(Id::InView, m_inView).ShownIf(inViewShown).OnChange(Writes(Parameters)),
            }
                .ShownIf(inViewShown),
        }};
}

form::Item CToolPanel::PointReadouts(Decimals decimals) {
    // Makes a callable for one axis, so the text is formed each time the read-out asks. The inner
    // one copies axis and decimals because the outer call has ended by then.
    const auto centre = [this, decimals](double EdgeStruct::*axis) {
        return [this, decimals, axis] {
            return HasPoints() ? FoundCentre(axis, decimals) : std::string{};
        };
    };
    return Each{{
        Readout(Id::Points,
                [this] {
                    const int found = Engine().GetToolEdgeTotal();
                    // A total of zero is shown as "0", but a positive total is left blank while it
                    // may stem from an earlier part. So 12 edges show as "12" once the step has
                    // run, and as nothing before that.
                    return found < 1 || HasPoints() ? std::to_string(found) : std::string{};
                })
            .Width(kFoundDigits),
        Readout("X", centre(&EdgeStruct::x)).Width(kFoundDigits),
        Readout("Y", centre(&EdgeStruct::y)).Width(kFoundDigits),
    }};
}

// Takes a plain function that gives a length in inches from the tool's record. The unit factor is
// applied once, so it does not suit an area; the slot panel forms that text itself.
form::Item CToolPanel::ResultReadout(Phrase caption, double (*inches)(const CTool&),
                                     Decimals decimals) {
    return Readout(std::move(caption),
                   [this, inches, decimals] {
                       // Looked up at each call and not at building time, since the record may be
                       // absent then or later; the text is blank without one.
                       const CTool* record = Record();
                       return record && HasPoints() ? InDisplayUnits(inches(*record), decimals)
                                                    : std::string{};
                   })
        .Width(kFoundDigits);
}

form::Entries CToolPanel::ColourList() {
    return {TextId::Red, TextId::Green, TextId::Blue, TextId::Black, TextId::White};
}

form::Entries CToolPanel::PolarityList() {
    return {TextId::Both, TextId::BlackToWhite, TextId::WhiteToBlack};
}

// Stands in for PolarityList where a tool looks for a dark or a bright line: the line width panel
// hands it to EdgeSearchFields, for the same m_polarity.
form::Entries CToolPanel::DarkBrightList() {
    return {TextId::Dark, TextId::Bright};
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
