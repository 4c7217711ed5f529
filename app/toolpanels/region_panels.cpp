// The panels of the tools that look at a region, and of the focus tool. One routine writes each of
// them whole.

#include <fmt/format.h>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/toolpanels/tool_panels.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/finders/region/area_finder.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

using enum ToolProperty;
using enum PanelGroup;

constexpr int kBrightest = 255;
// Passed to ShownIf for the focus panel's laser check, which stays in the layout but is hidden.
constexpr bool kNever = false;

/// Once written, the low threshold's arrows stop at the high threshold and the high one's at the
/// low, so that the arrows cannot cross them.
form::Item LinkedThresholds(Phrase low, int& lowValue, Phrase high, int& highValue,
                            const bool& linked, const Action& write) {
    // The limits are looked up through these pointers whenever the arrows are used, after this
    // function has returned. The caller must therefore pass members that live as long as the form.
    // With 80 and 200 linked, the low field spins from 0 to 200 and the high one from 80 to 255;
    // before linking, both span 0 to 255.
    const int* least = &lowValue;
    const int* most = &highValue;
    const bool* on = &linked;
    return form::Each{{
        form::Field(std::move(low), lowValue)
            .Spin(0, [most, on] { return *on ? *most : kBrightest; })
            .Accepts(Mask::Digits)
            .OnChange(write),
        form::Field(std::move(high), highValue)
            .Spin([least, on] { return *on ? *least : 0; }, kBrightest)
            .Accepts(Mask::Digits)
            .OnChange(write),
    }};
}

}  // namespace

// The tool is written by a single routine, so the fields here ask for the group Whole, even when
// only one value has changed.
CAreaToolView::CAreaToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Area,
                 {EdgeKind, Centre, FullSize, Colour, FixedThreshold, RelativeThreshold,
                  EdgePolarity, Pause, InView, AutoThreshold},
                 Routines::One} {
    const CSystemSettings& settings = document.Settings();
    // On these models the type list is cut down to the rectangle. The remaining entry keeps its
    // place at the front, so index 0 means the same on every model.
    const bool onlyRectangles =
        settings.IsSmallModel() || settings.IsModelSeries1() || settings.IsModelSeries2();
    const bool inViewShown = settings.Machine().OffersInView();
    // Disc and ring are measured by diameters, so the width and length fields change their labels
    // to D and d. It is a function because the user can change the shape while the panel is open.
    // A disc has one diameter only, and its length field is hidden.
    const auto round = [this] {
        return GetShape() == AreaShape::Disc || GetShape() == AreaShape::Ring;
    };
    // The engine keeps half the extent, hence the factor of 2: an x of 100 with a pixel size of
    // 0.01 gives 2 before conversion to display units. True picks y for the height, false picks x
    // for the width. The flag is copied into the inner function, which outlives this one.
    const auto extent = [this](bool across) {
        return [this, across] {
            const CONTROL_STRUCT& control = Engine().GetControl();
            const ToolSize size = Engine().GetToolSize();
            return InDisplayUnits(
                across ? 2 * size.y * control.pixelY : 2 * size.x * control.pixelX,
                Decimals::Display);
        };
    };
    // The pointer to member picks the coordinate, so one function serves both the X and the Y
    // readout.
    const auto centre = [this](double EdgeStruct::*axis) {
        return [this, axis] { return FoundCentre(axis, Decimals::Display); };
    };
    // Used by the thresholds and the polarity, whose change must also show in the main frame's
    // histogram. The other controls write without this refresh.
    const Action write = Writes(Whole, [this] { Document().MainFrame().UpdateHistogram(); });
    SetLayout(Column{
        Caption(EngineText::AreaTool),
        Flow{
            Group{Id::Position,
                  Form{
                      Choice(Id::Type, m_edgeType,
                             onlyRectangles ? Entries{TextId::Rect}
                                            : Entries{TextId::Rect, EngineText::Circle,
                                                      TextId::Ring, EngineText::Histogram})
                          .OnChange(Writes(Whole)),
                      CentreFields(),
                      Field([this, round] { return round() ? "D" : Tr(Id::Width); }, m_width)
                          .Spin(0, 400)
                          .Accepts(Mask::Digits)
                          .Named(Id::Width)
                          .OnChange(Writes(Whole)),
                      Field([this, round] { return round() ? "d" : Tr(Id::Length); }, m_length)
                          .Spin(0, 400)
                          .Accepts(Mask::Digits)
                          .Named(Id::Length)
                          .ShownIf([this] { return GetShape() != AreaShape::Disc; })
                          .OnChange(Writes(Whole)),
                      ColourChoice(),
                  }},
            Group{Id::Points,
                  Form{
                      Readout("X", centre(&EdgeStruct::x)),
                      Readout("Y", centre(&EdgeStruct::y)),
                      Readout("W", extent(false)),
                      Readout("H", extent(true)),
                      Readout([this] { return AreaCaption(); }, [this] { return AreaValue(); })
                          .Named(EngineText::Area),
                  }},
            Column{
                Group{Id::Threshold,
                      Form{
                          LinkedThresholds(Phrase{"L. "} + Id::Threshold, m_fixedThreshold,
                                           Phrase{"H. "} + Id::Threshold, m_relativeThreshold,
                                           m_linked, write),
                          PolarityChoice(DarkBrightList()).OnChange(write),
                      }},
                Group{Id::Option,
                      Column{
                          Check(Id::AutoThreshold, m_autoThreshold).OnChange(Writes(Whole)),
                          Check(Id::InView, m_inView).ShownIf(inViewShown).OnChange(Writes(Whole)),
                          Check(Id::Pause, m_pause).OnChange(Writes(Whole)),
                      }},
            },
        },
    });
}

// Sends nothing to the engine itself. It marks the thresholds as written, and from then on each
// one's arrows stop at the other's value. Until this has run, both can be spun over the full
// range, so a new pair can be set in either order.
void CAreaToolView::WriteOwn(CEngine&, PanelGroup) {
    m_linked = true;
}

// Names the number that AreaValue returns. Both choose by the edge type, so a change of the modes
// in one has to be matched in the other, or the label will not fit the value.
std::string CAreaToolView::AreaCaption() const {
    if (m_edgeType == static_cast<int>(AreaMode::Histogram))
        return Tr(EngineText::Histogram);
    if (m_edgeType == static_cast<int>(AreaMode::Count))
        return Tr(EngineText::CountMode);
    return Tr(EngineText::Area);
}

std::string CAreaToolView::AreaValue() const {
    const CTool* record = Record();
    // Without a record, or before the tool has found something, the readout stays empty, so that
    // no zero is mistaken for a measured area.
    if (!record || !HasFound())
        return {};
    // From the histogram mode upwards the result is a grey value, which is neither scaled by the
    // unit factor nor given decimals. The comparison depends on the order of the modes, so a mode
    // that yields an area must come before Histogram.
    if (m_edgeType >= static_cast<int>(AreaMode::Histogram))
        return std::to_string(static_cast<int>(AreaToolResult{*record}.MostFrequentGrey()));
    // An area takes the unit factor twice, and twice the decimals.
    const double factor = UnitFactor();
    // With a unit factor of 10 and 3 display decimals, an area of 2.5 becomes 250 and is printed
    // as 250.000000.
    return fmt::format("{:.{}f}", AreaToolResult{*record}.Area() * factor * factor,
                       2 * DigitsOf(Decimals::Display));
}

// Built like the area panel, with one routine for the whole tool and linked thresholds, but with a
// single type and no option group. Its property list therefore leaves out pause, in view and
// automatic threshold.
CBGASideToolView::CBGASideToolView(CKEDoc& document)
    : CToolPanel{
          document,
          ToolType::BgaSide,
          {EdgeKind, Centre, FullSize, Colour, FixedThreshold, RelativeThreshold, EdgePolarity},
          Routines::One} {
    // A change of threshold or polarity refreshes the histogram too, as in the area panel.
    const Action write = Writes(Whole, [this] { Document().MainFrame().UpdateHistogram(); });
    SetLayout(Column{
        Caption("BGA"),
        Flow{
            Group{Id::Position,
                  Form{
                      Choice(Id::Type, m_edgeType, {TextId::SideView}).OnChange(Writes(Whole)),
                      CentreFields(),
                      FullSizeFields(),
                      ColourChoice(),
                  }},
            Group{Id::Threshold,
                  Form{
                      LinkedThresholds(Id::Fixed, m_fixedThreshold, Id::Relative,
                                       m_relativeThreshold, m_linked, write),
                      PolarityChoice(DarkBrightList()).OnChange(write),
                  }},
        },
    });
}

// True for an active tool of whatever type, so this panel does not insist on a side-view tool.
bool CBGASideToolView::EditsActiveTool() const {
    return Engine().GetTool() != nullptr;
}

// As in the area panel, the first write links the two thresholds and so limits their arrows from
// then on.
void CBGASideToolView::WriteOwn(CEngine&, PanelGroup) {
    m_linked = true;
}

// The constructor may already change the active tool: its rank is rewritten with the engine's
// present focus axis before the layout is built. Opening the panel is therefore not a pure read.
CFocusToolView::CFocusToolView(CKEDoc& document)
    : CToolPanel{document,
                 ToolType::Focus,
                 {Centre, FullSize, FocusKind, Direction, Colour, FixedThreshold, EdgePolarity,
                  Pause, Focus, InView, Fine, LockZ, Rank, FocusSweep},
                 Routines::One} {
    CEngine& engine = Engine();
    const CSystemSettings& settings = document.Settings();
    const MachineModel machine = settings.Machine();
    // A focus tool of a taught step keeps its edge; it takes the machine's focus axis.
    if (EditsActiveTool())
        engine.SetToolRank({engine.GetToolRank().low, engine.GetControl().focusAxis});
    // In this panel the member holds the focus axis as an index into X, Y and Z, so 2 selects Z.
    // The circle panel uses the same member for the window of its edge rank.
    m_rankWindow = engine.GetControl().focusAxis;

    // Either a focus lock or a motion setting above 0 is enough. This decides over the whole focus
    // group, so the range field needs both this and a machine that offers the range.
    const bool motorised =
        machine.OffersFocusLock() || App().Motion().GetSetting(MotionSetting::MotorisedFocus) > 0;
    // The chosen kind is stored as an index into this list. The laser kinds are appended at the
    // end, so that edge, area and circle keep 0, 1 and 2 on machines with and without them. Insert
    // nothing before them.
    std::vector<Phrase> kinds{EngineText::EdgeTool, EngineText::AreaTool, EngineText::CircleTool};
    if (machine.OffersFocusAxis())
        kinds.insert(kinds.end(), {TextId::Laser, Phrase{TextId::Video} + "-" + TextId::Laser});
    // One action shared by nearly all controls here. The axis choice is the exception, because the
    // axis must reach the engine's control structure first.
    const Action write = Writes(Whole);
    SetLayout(Column{
        Caption(EngineText::FocusTool),
        Flow{
            Group{Id::Position,
                  Form{
                      Choice(Id::Type, m_focusType, kinds).OnChange(write),
                      Choice(Id::Axis, m_rankWindow, Entries::Texts{"X", "Y", "Z"})
                          .ShownIf(machine.OffersFocusAxis())
                          .OnChange([this] { OnAxisChosen(); }),
                      CentreFields(),
                      FullSizeFields(),
                      AngleField(m_degrees),
                      ColourChoice(),
                  }},
            Column{
                Group{Id::Focus,
                      Form{
                          Field(TextId::Range, m_range)
                              .Digits(3)
                              .ShownIf(machine.OffersFocusRange())
                              .OnChange(write),
                          Field(TextId::Time, m_time)
                              .Digits(1)
                              .Unit("s")
                              .OnChange(write)
                              .ShownIf(motorised),
                          Check(Id::Fine, m_fine).ShownIf(motorised).OnChange(write),
                      }}
                    .ShownIf(motorised),
                Group{
                    Id::Threshold,
                    Form{
                        Field(Id::Fixed, m_fixedThreshold)
                            .Spin(0, kBrightest)
                            .Accepts(Mask::Digits)
                            .OnChange(write),
                        PolarityChoice().ShownIf([this] { return SearchesEdge(); }).OnChange(write),
                        // Without "Set": the focus tool counts its edges from the first on.
                        Choice(Id::Edge, m_rank,
                               {TextId::Dominant, TextId::First, TextId::Second, TextId::Third,
                                TextId::Fourth, TextId::Fifth, TextId::Sixth, TextId::Seventh,
                                TextId::Eighth, TextId::Ninth, TextId::Tenth})
                            .ShownIf([this] { return SearchesEdge(); })
                            .OnChange(write),
                    }},
            },
            Group{
                Id::Option,
                Column{
                    Check(Id::LockAxis, m_lockZ).ShownIf(machine.OffersFocusLock()).OnChange(write),
                    Check(Id::Pause, m_pause).OnChange(write),
                    Check(Id::InView, m_inView).ShownIf(machine.OffersInView()).OnChange(write),
                    Check(TextId::Laser, m_focus).ShownIf(kNever).OnChange(write),
                }},
        },
    });
}

// The axis is stored before the write, so that the write already works with the new one. With the
// order reversed, the tool would be written while the engine still held the old axis.
void CFocusToolView::OnAxisChosen() {
    // Every focus tool searches along the one axis that the engine keeps.
    Engine().GetControl().focusAxis = m_rankWindow;
    // Writes only builds the action; the second pair of parentheses runs it at once.
    Writes(Whole)();
}

}  // namespace kep
