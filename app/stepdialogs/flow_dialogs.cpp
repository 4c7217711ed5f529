/*
 * Lays out the two dialogs of the flow steps: one picks a condition's test, the other says how a
 * loop repeats. Fields are tied to public members, which the caller fills after construction and
 * reads after DoModal. Captions, visibility and enabling are mostly given as functions over those
 * members, so they follow the current choice. The position of a comparison in its list is what the
 * caller stores, so the order of the lists is part of the data.
 */
#include "app/stepdialogs/flow_dialogs.h"

#include "engine/core/engine_text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kOffsetDigits = 4;
constexpr int kMostGridCells = 100;
constexpr int kMostReference = 1000;
/// Of a pass/fail measurement, the tests from here on compare its value.
constexpr int kFirstValueComparison = 2;

// The outcome that holds takes position 0, its opposite position 1.
std::vector<std::string> Outcomes(EngineText holds, EngineText fails) {
    return {"==" + Tr(holds), "==" + Tr(fails)};
}

// Number and Integer store these as 0 to 4. After the two outcomes of a measurement they move up
// to 2 to 6.
std::vector<std::string> ValueComparisons() {
    return {" < ", " <= ", " == ", " >= ", " > "};
}

}  // namespace

// Entries must not be reordered or inserted in the middle, as steps already stored would then mean
// another test. None gives an empty list.
std::vector<std::string> CConditionDlg::Comparisons(OperandCategory category) {
    using enum OperandCategory;
    switch (category) {
    case OnOff: return Outcomes(EngineText::On, EngineText::Off);
    case EdgeFound: return Outcomes(EngineText::EdgeFound, EngineText::EdgeNotFound);
    case TrueFalse: return Outcomes(EngineText::True, EngineText::False);
    case Number:
    case Integer: return ValueComparisons();
    // Pass is 0, Fail is 1, and the value comparisons follow, with \" < \" at 2.
    // kFirstValueComparison has to equal the number of outcomes placed in front.
    case Measurement: {
        auto tests = Outcomes(EngineText::Pass, EngineText::Fail);
        for (std::string& test : ValueComparisons())
            tests.push_back(std::move(test));
        return tests;
    }
    case None: break;
    }
    return {};
}

// withOffset turns the condition dialog into that of a While step: it changes the title and shows
// the offsets. withZ matters only then, as the Z field lies inside the offset form.
CConditionDlg::CConditionDlg(OperandCategory category, const bool withOffset, const bool withZ)
    : FormDialog{withOffset ? EngineText::While : EngineText::Logic}, m_category{category} {
    // The scale is a function because the caller sets m_lengthFactor after construction; passing
    // the number here would fix it at its default of 1.
    const auto offset = [this](Phrase caption, double& member) {
        return Field(std::move(caption), member)
            .Scale([this] { return m_lengthFactor; })
            .Digits(kOffsetDigits);
    };
    SetLayout(Column{
        Form{
            Readout(Id::Item, [this] { return m_operand; }),
            Choice(TextId::Comparison, m_comparison, Comparisons(category)),
            Field(Id::Value, m_value).ShownIf([this] { return ShowsValue(); }),
        },
        Form{
            offset(Id::OffsetX, m_offsetX),
            offset(Id::OffsetY, m_offsetY),
            offset(Id::OffsetZ, m_offsetZ).ShownIf(withZ),
        }
            .ShownIf(withOffset),
    });
}

// Decides whether a value has anything to be compared with. A measurement tested for Pass (0) or
// Fail (1) needs none, while \" <= \" (3) does. With nothing chosen (-1), a measurement shows no
// value either.
bool CConditionDlg::ShowsValue() const {
    using enum OperandCategory;
    switch (m_category) {
    case OnOff:
    case EdgeFound:
    case TrueFalse: return false;
    case Measurement: return m_comparison >= kFirstValueComparison;
    default: return true;
    }
}

// All groups stay visible, and the chosen loop type decides which can be edited. The length factor
// arrives as an argument, so unlike in CConditionDlg it can be applied as a plain number.
CLoopDlg::CLoopDlg(double lengthFactor, const bool withZ) : FormDialog{EngineText::While} {
    const auto is = [this](LoopType type) {
        return [this, type] { return m_type == static_cast<int>(type); };
    };
    // Both the loop type and the pattern kind must match, so a leftover pattern kind enables
    // nothing in a counted loop.
    const auto pattern = [this](LoopPattern kind) {
        return [this, kind] {
            return m_type == static_cast<int>(LoopType::Pattern) &&
                   m_pattern == static_cast<int>(kind);
        };
    };
    const auto length = [lengthFactor](Phrase caption, double& member) {
        return Field(std::move(caption), member).Scale(lengthFactor).Digits(kOffsetDigits);
    };
    // The pitches of a pattern are edited where a counted loop's offsets are.
    const auto pitchCaption = [this](Id offset, Id size) {
        // The caption is worked out from m_type when asked for, because the same two members serve
        // as offsets or as pitches.
        return Phrase{[this, offset, size] {
            return Tr(m_type == static_cast<int>(LoopType::Pattern) ? size : offset);
        }};
    };
    // Enables the loop count and the Z offset, which a pattern doesn't use.
    const form::Condition counted = is(LoopType::Counted);
    // X and Y stay editable for both a counted loop and a pattern; only positions from a file rule
    // them out.
    const form::Condition notFile{
        [this] { return m_type != static_cast<int>(LoopType::CoordinateFile); }};
    SetLayout(Column{
        Row{
            Group{Id::Type,
                  Column{
                      Radio(TextId::Offset, m_type, static_cast<int>(LoopType::Counted)),
                      Radio(Id::File, m_type, static_cast<int>(LoopType::CoordinateFile)),
                      Radio(Id::Pattern, m_type, static_cast<int>(LoopType::Pattern)),
                  }},
            Group{TextId::Offset,
                  Form{
                      Field(Id::LoopNumber, m_count).EnabledIf(counted),
                      length(pitchCaption(Id::OffsetX, Id::SizeX), m_offsetX)
                          .Named("OffsetXField")
                          .EnabledIf(notFile),
                      length(pitchCaption(Id::OffsetY, Id::SizeY), m_offsetY)
                          .Named("OffsetYField")
                          .EnabledIf(notFile),
                      length(Id::OffsetZ, m_offsetZ).EnabledIf(counted).ShownIf(withZ),
                  }}
                .Named("OffsetGroup"),
        },
        Group{Id::File,
              Column{
                  Row{
                      Field(Id::NameColumn, m_file).Width(40),
                      Button(TextId::Browse, [this] { Browse(); }),
                  },
                  Row{
                      Check(Phrase{Id::Mirror} + " X", m_mirrorX).Named("MirrorX"),
                      Check(Phrase{Id::Mirror} + " Y", m_mirrorY).Named("MirrorY"),
                  },
              }}
            .Named("FileGroup")
            .EnabledIf(is(LoopType::CoordinateFile)),
        Group{Id::Pattern,
              Form{
                  Choice(Id::Type, m_pattern, {TextId::Grid, TextId::Wafer}).Named("PatternKind"),
                  length(Id::Size, m_size).EnabledIf(pattern(LoopPattern::Circle)),
                  Field(Id::Column, m_columns)
                      .Spin(0, kMostGridCells)
                      .EnabledIf(pattern(LoopPattern::Rectangle)),
                  Field(Id::Row, m_rows)
                      .Spin(0, kMostGridCells)
                      .EnabledIf(pattern(LoopPattern::Rectangle)),
              }}
            .Named("PatternGroup")
            .EnabledIf(is(LoopType::Pattern)),
        Check(Id::ChangeLoopAtRun, m_changeAtRun),
        Form{Field("Reference", m_reference).Spin(0, kMostReference)},
    });
}

void CLoopDlg::Browse() {
    // If no file comes back from the chooser, m_file keeps its earlier text.
    if (const auto file = Desktop::Current().ChooseFile(
            {.filter = "*.*|*.*||", .defaultExtension = "*", .name = "*.*"}))
        m_file = file->string();
}

}  // namespace kep
