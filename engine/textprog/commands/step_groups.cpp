/*
 * Turns the lines of the Feature, Construction, Auxiliary and Measure groups into steps of the
 * part program. StepGroup::Convert finds the table row for the keyword, has Parse split the line
 * where the row needs it, and passes the row to BuildRow, which leads to Create or Generate. A
 * group overrides BuildRow for rows whose step is filled directly from the fields, and those end
 * in AddStep. The name, numbers and item names travel between these methods in members, so
 * building relies on the Parse that came just before.
 */
#include "engine/textprog/commands/step_groups.h"

#include <array>

#include "devbase/util/constants.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/engine.h"
#include "engine/measure/angle_step.h"
#include "engine/measure/distance_step.h"
#include "engine/output/draw.h"
#include "engine/output/figure_values.h"
#include "engine/steps/flow/while_step.h"
#include "engine/steps/results/pop_result_feature.h"
#include "engine/textprog/commands/given_settings.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/textprog/variable.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

using enum StepKind;

constexpr std::uint16_t kRow = method_filter::kConverted;
constexpr std::string_view kNames = "0,0,0,0,names";

// The cast keeps the low 16 bits, so -1 becomes 65535 and 70000 becomes 4464.
std::uint16_t Word(double value) {
    return static_cast<std::uint16_t>(Truncate(value));
}

}  // namespace

// A keyword without a row gives the group's fixed answer: Feature, Construction and Auxiliary
// accept the line and add nothing, while Measure fails it.
bool StepGroup::Convert(CEngine& engine, std::string_view line) {
    const Row* found = FindKeyword(MethodWord(line), m_rows);
    if (!found)
        return m_unknownSucceeds;
    const Row& row = *found;
    // A Do line has no fields, and a Math line an assignment in place of them: neither is split,
    // so that both leave the name and the error of the line before as they were.
    const bool split = row.build != Build::Do && row.build != Build::Math;
    if (split && !Parse(engine, line, row.parseNumbers, row.parseItems))
        return false;
    return BuildRow(engine, line, row);
}

// The common way to build. A row whose generateNumbers is -1 goes to Create whatever its names
// hold; in these tables only Measure's .CIRCLE gives another value.
bool StepGroup::BuildRow(CEngine& engine, std::string_view, const Row& row) {
    if (row.generateNumbers >= 0 && IfNeedItemGeneration())
        return Generate(engine, row.kind, row.generateNumbers, row.createItems);
    return Create(engine, row.kind, row.createNumbers, row.createItems);
}

// Features

namespace {

// In each row the first two counts, of numbers and of names, go to Parse, and the next two go to
// Create. They are kept apart because some rows of the other groups use different counts for the
// two calls.
constexpr std::array kFeatureRows{
    StepGroup::Row{".POINT", Point, 3, 1, 3, 1},
    StepGroup::Row{".LINE", Line, 3, 2, 3, 2},
    StepGroup::Row{".PLANE", Plane, 3, 2, 3, 2},
    StepGroup::Row{".3DLINE", Line3D, 3, 2, 3, 2},
    StepGroup::Row{".ARC", Arc, 3, 2, 3, 2},
    StepGroup::Row{".CIRCLE", Circle, 3, 2, 3, 2},
    StepGroup::Row{".CREATEPOINTBUFFER", CreatePointBuffer, 0, 0, 0, 0},
    // The buffer to empty, and the frame before it.
    StepGroup::Row{".CLEARPOINTBUFFER", ClearPointBuffer, 0, 1, 0, 1},
    StepGroup::Row{".ADDPOINTBUFFER", AddPointBuffer, 0, 2, 0, 2, StepGroup::Build::AddPointBuffer},
};

}  // namespace

CFeatureCommand::CFeatureCommand() : StepGroup("Feature", "FEATURE.", kFeatureRows, true) {}

void CFeatureCommand::Init() {
    AddMethod("Point", std::string{kNames}, "Point(0,0,0,0,name1", kRow);
    AddMethod("Line", std::string{kNames}, "Line(0,0,0,0,name1,name2", kRow);
    AddMethod("Circle", std::string{kNames}, "Circle(0,0,0,0,name1,name2,name3", kRow);
    AddMethod("Plane", std::string{kNames}, "Plane(0,0,0,0,name1,name2,name3", kRow);
}

// Only the row that adds to a point buffer is built here. The first name becomes the reference and
// the rest the sources: "MCS,P1,P2" gives the reference MCS and the names P1 and P2.
bool CFeatureCommand::BuildRow(CEngine& engine, std::string_view line, const Row& row) {
    if (row.build != Build::AddPointBuffer)
        return StepGroup::BuildRow(engine, line, row);
    // One name would be a reference with nothing to add to the buffer.
    if (m_items.size() < 2)
        return false;
    CItem item;
    item.m_strName = m_name;
    item.m_strRefName = m_items.front();
    item.m_arrName.assign(m_items.begin() + 1, m_items.end());
    // The names are in the item by now, so clearing the list loses nothing and leaves none behind
    // for a later line.
    m_items.clear();
    return AddStep(engine, row.kind, std::move(item));
}

// Constructions

namespace {

// The .MATH row has zero counts because its line is not split into fields; BuildRow reads the
// assignment from the text itself.
constexpr std::array kConstructRows{
    StepGroup::Row{".ZERO", Zero, 3, 2, 3, 1},
    StepGroup::Row{".FRAME", Frame, 3, 2, 3, 2},
    StepGroup::Row{".BISECT", Bisect, 3, 2, 3, 2},
    StepGroup::Row{".ROTATE", Rotate, 3, 2, 3, 2},
    StepGroup::Row{".INTERSECT", Intersect, 3, 2, 3, 2},
    StepGroup::Row{".MIRROR", Mirror, 3, 2, 3, 2},
    StepGroup::Row{".OFFSET", Offset, 3, 2, 3, 2},
    StepGroup::Row{".PARALLEL", Parallel, 3, 2, 3, 2},
    StepGroup::Row{".PERPENDICULAR", Perpendicular, 3, 2, 3, 2},
    StepGroup::Row{".PROJECT", Project, 3, 2, 3, 2},
    StepGroup::Row{".MATH", Math, 0, 0, 0, 0, StepGroup::Build::Math},
};

}  // namespace

CConstructCommand::CConstructCommand()
    : StepGroup("Construction", "CONSTRUCTION.", kConstructRows, true) {}

void CConstructCommand::Init() {
    AddMethod("Offset", std::string{kNames}, "Offset(0,0,0,0,name1", kRow);
    AddMethod("Project", std::string{kNames}, "Project(0,0,0,0,name1", kRow);
    AddMethod("Mirror", std::string{kNames}, "Mirror(0,0,0,0,name1", kRow);
    AddMethod("Rotate", std::string{kNames}, "Rotate(0,0,0,0,name1", kRow);
    AddMethod("Paralel", std::string{kNames}, "Parallel(0,0,0,0,name1", kRow);
    AddMethod("Interest", std::string{kNames}, "Interest(0,0,0,0,name1", kRow);
    AddMethod("Bisect", std::string{kNames}, "Bisect(0,0,0,0,name1", kRow);
    AddMethod("Perpendicular", std::string{kNames}, "Perpendicular(0,0,0,0,name1", kRow);
}

// For a Math line the name and the assignment are read into locals, so m_name and m_items are not
// touched. The other rows take the common way.
bool CConstructCommand::BuildRow(CEngine& engine, std::string_view line, const Row& row) {
    if (row.build != Build::Math)
        return StepGroup::BuildRow(engine, line, row);
    std::string name;
    std::string assignment;
    if (!ParseName(line, name) || !ParseParameter(line, assignment))
        return false;
    CItem item;
    item.m_strName = name;
    item.m_strRefName = "MCS";
    MathStep{item}.SetAssignment(assignment);
    // The title is the text left of the first equals sign: "D = A + B" gives "D". Without that
    // sign, or with nothing before it, the title is left unset.
    if (const std::size_t equals = assignment.find('='); equals != std::string::npos && equals > 0)
        item.m_strTitle = Trim(std::string_view{assignment}.substr(0, equals));
    MathStep{item}.SetKind(VariableKind::Double);
    return AddStep(engine, row.kind, std::move(item));
}

// Program flow and auxiliary steps

namespace {

// .ELSEIF has to stay before .ELSE, which it begins with, or an else-if line would be taken for a
// plain else.
constexpr std::array kAuxiliaryRows{
    StepGroup::Row{".IF", If, 3, 1, 3, 1},
    StepGroup::Row{".ELSEIF", Elseif, 3, 1, 3, 1},
    StepGroup::Row{".ELSE", Else, 0, 0, 0, 0},
    StepGroup::Row{".ENDIF", Endif, 0, 0, 0, 0},
    StepGroup::Row{".DO", Do, 0, 0, 0, 0, StepGroup::Build::Do},
    StepGroup::Row{".WHILE", While, 4, 0, 4, 0, StepGroup::Build::While},
    StepGroup::Row{".MOVETO", MoveToStep, 3, 1, 3, 1},
    StepGroup::Row{".MSGBOX", PopResult, 3, 1, 3, 1, StepGroup::Build::MessageBox},
    StepGroup::Row{".COPY", Copy, 3, 1, 3, 1, StepGroup::Build::Copy},
    StepGroup::Row{".CAMERA", Camera, 3, 0, 3, 0, StepGroup::Build::Camera},
};

}  // namespace

CAuxiliaryCommand::CAuxiliaryCommand()
    : StepGroup("Auxiliary", "AUXILIARY.", kAuxiliaryRows, true) {}

void CAuxiliaryCommand::Init() {
    AddMethod("MoveTo", std::string{kNames}, "Point(0,0,0,0,name1", kRow);
    AddMethod("If", std::string{kNames}, "Point(0,0,0,0,name1", kRow);
}

// Fills the item according to the row's build, then adds it in one place at the end. Do and While
// steps take m_name, while message box, copy and camera steps are given no name here.
bool CAuxiliaryCommand::BuildRow(CEngine& engine, std::string_view line, const Row& row) {
    // A number that the line did not give reads as 0, so that a value left in the store by an
    // earlier line is not used.
    const auto number = [this](std::size_t n) {
        return static_cast<int>(n) < m_parameterCount ? m_parameters.at(n) : 0.0;
    };
    CItem item;
    switch (row.build) {
    case Build::Do: item.m_strName = m_name; break;
    case Build::While:
        item.m_strName = m_name;
        // The first number is the count and the next three are the shift. With m_unit at 25.4,
        // "10,25.4,0,0" gives a count of 10 and a shift of 1.0, 0, 0.
        WhileStep{item}.SetCount(Word(number(0)));
        // The shift of each pass is a length in the program's unit.
        WhileStep{item}.SetStep({number(1) / m_unit, number(2) / m_unit, number(3) / m_unit});
        break;
    case Build::MessageBox:
        // A box whose first number is 1 depends on the engine's instruction setting. With that
        // off, the line succeeds and adds no step.
        if (Truncate(number(0)) == 1 && !engine.IfShowInstruction())
            return true;
        GivenSettings{item}.SetWords({Word(number(0)), Word(number(1)), Word(number(2))});
        // Both texts are optional: the first name is the message and the second the answer, and a
        // missing one is left unset.
        if (!m_items.empty())
            PopResultStep{item}.SetText(m_items[0]);
        if (m_items.size() >= 2)
            PopResultStep{item}.SetAnswer(m_items[1]);
        break;
    case Build::Copy:
        GivenSettings{item}.SetWords({Word(number(0)), Word(number(1)), Word(number(2))});
        // All the names go into the list, with none taken out as the reference, unlike the point
        // buffer and Measure lines.
        item.m_arrName = m_items;
        break;
    case Build::Camera:
        GivenSettings{item}.SetFurtherWords({Word(number(0)), Word(number(1)), Word(number(2))});
        break;
    // Rows marked Create, such as .IF and .MOVETO, take the common way; the empty item made above
    // is dropped.
    default: return StepGroup::BuildRow(engine, line, row);
    }
    m_items.clear();
    return AddStep(engine, row.kind, std::move(item));
}

// Measurements

namespace {

// The last number in the .CIRCLE row switches on generation, so a circle whose item name holds "#"
// goes to Generate instead of Create.
constexpr std::array kMeasureRows{
    StepGroup::Row{".POINT", MeasurePoint, 7, 2, 7, 2},
    // Before ".LINE", which would take it otherwise.
    StepGroup::Row{".LINEWIDTH", MeasureLinewidth, 7, 2, 5, 2},
    StepGroup::Row{".LINE", MeasureLine, 7, 2, 7, 2},
    StepGroup::Row{".CIRCLE", MeasureCircle, 7, 2, 5, 2, StepGroup::Build::Create, 5},
    StepGroup::Row{".DISTANCE", MeasureDistance, 7, 2, 5, 2},
    StepGroup::Row{".ANGLE", MeasureAngle, 7, 2, 7, 2},
    StepGroup::Row{".HEIGHT", MeasureHeight, 7, 3, 7, 3},
    StepGroup::Row{".STAT", MeasureStatistics, 7, 3, 7, 3},
    StepGroup::Row{".SIZE", MeasureSize, 7, 3, 7, 2},
    StepGroup::Row{".FLATNESS", MeasureFlatness, 7, 1, 7, 1},
};

}  // namespace

// The false makes an unknown Measure keyword fail its line.
CMeasureCommand::CMeasureCommand() : StepGroup("Measure", "MEASURE.", kMeasureRows, false) {}

void CMeasureCommand::Init() {
    AddMethod("Point", std::string{kNames}, "Point(0,0,0,0,name1", kRow);
    AddMethod("Line", std::string{kNames}, "Line(0,0,0,0,name1", kRow);
    AddMethod("Cirle", std::string{kNames}, "Circle(0,0,0,0,name1", kRow);
    AddMethod("Distance", std::string{kNames}, "Distance(0,0,0,0,name1", kRow);
    AddMethod("Angle", std::string{kNames}, "Angle(0,0,0,0,name1", kRow);
    AddMethod("Linewidth", std::string{kNames}, "Linewidth(0,0,0,0,name1", kRow);
    AddMethod("Height", std::string{kNames}, "Height(0,0,0,0,name1", kRow);
}

// The two minimums hold for each Measure line whatever its row says, so a .FLATNESS line needs two
// names although its row gives 1. Generate depends on the five numbers, since it reads the fifth.
bool CMeasureCommand::Parse(CEngine& engine, std::string_view line, int nParams, int nItems) {
    if (!CCommand::Parse(engine, line, nParams, nItems))
        return false;
    if (m_parameterCount < 5) {
        m_error = "No enough parameters";
        return false;
    }
    if (m_items.size() < 2) {
        m_error = "No enough items";
        return false;
    }
    return true;
}

// Works in two ways. If the engine already has an item called m_name, its results are updated in
// place and no step is added; otherwise a step is added and then completed. For a new step,
// numbers 0 to 2 are its states, 3 the tolerance switch, 4 the nominal, 5 the plus and 6 the minus
// tolerance.
bool CMeasureCommand::Create(CEngine& engine, StepKind kind, int nParams, int nItems) {
    if (m_parameterCount < nParams) {
        m_error = "No enough parameters";
        return false;
    }
    const auto number = [this](std::size_t n) { return m_parameters.at(n); };
    // Index of the result that the nominal is meant for. If the item has no result at that index,
    // no nominal is set.
    const int slot = Truncate(number(0));
    // Written in the program's unit and in degrees; kept in inches and radians.
    const auto inside = [this](const CResult& result, double value) {
        switch (result.m_wUnit) {
        case ResultUnit::Length: return value / m_unit;
        case ResultUnit::Angle: return value * kRadiansPerDegree;
        case ResultUnit::Area: return value / (m_unit * m_unit);
        case ResultUnit::Volume: return value / (m_unit * m_unit * m_unit);
        default: return value;
        }
    };
    // The nominal goes to the result at slot alone, but the tolerances go to every result, each
    // converted by its own unit. With others set, the remaining results are hidden; without it
    // they stay shown or hidden as they were.
    const auto settle = [&](CItem& item, double nominal, double plus, double minus, bool others) {
        for (std::size_t i = 0; i < item.m_arrResult.size(); ++i) {
            CResult& result = item.m_arrResult[i];
            if (static_cast<int>(i) == slot) {
                result.SetOutput(OutputFlag::Shown);
                result.m_dNominal = inside(result, nominal);
            } else if (others) {
                result.SetOutput(OutputFlag::Shown, false);
            }
            result.m_dPlus = inside(result, plus);
            result.m_dMinus = inside(result, minus);
        }
        // A measurement is worked out again, so that its verdict is that of the line's tolerances.
        CFeature* handler = engine.GetFeature(item.m_wKind);
        if (handler && CategoryOf(item.m_wKind) == StepCategory::Measurement)
            handler->Calculation(item, false);
    };
    // Looked up before the names are counted and the sources checked, so an update does not need
    // its sources to pass those checks.
    if (CItem* existing = engine.GetItem(m_name)) {
        settle(*existing, number(3), number(4), number(5), false);
        return true;
    }
    if (static_cast<int>(m_items.size()) < nItems) {
        m_error = "No enough items";
        return false;
    }
    // Checked before the item is built, so that a failure here adds no step.
    if (!CheckFeatureExist(engine, 1))
        return false;
    CItem item;
    item.m_strName = m_name;
    item.m_strRefName = m_items.front();
    // A fourth number above 0 selects plus and minus tolerances; otherwise the item keeps its
    // default mode.
    if (number(3) > 0)
        MeasureStep{item}.SetToleranceMode(MeasureStep::kPlusMinus);
    // The first name has become the reference, so the sources start at the second. They are copied
    // before the list is cleared.
    item.m_arrName.assign(m_items.begin() + 1, m_items.end());
    m_items.clear();
    // The total before adding is the index that a step put at the end will have. The item itself
    // is moved away by AddStep, so the step is fetched again by this index.
    const int line = engine.GetTotal();
    if (!AddStep(engine, kind, std::move(item)))
        return false;
    CItem* added = engine.GetItem(line);
    if (!added)
        return true;
    // A distance or an angle keeps what its sources are, as it found them: a number written in
    // that place would have it measure sources that it does not have.
    const DistanceCase distanceCase = DistanceStep{*added}.Case();
    // Both cases are read before SetStates writes over them, though only the one that fits the
    // kind is put back afterwards.
    const AngleCase angleCase = AngleStep{*added}.Case();
    GivenSettings{*added}.SetStates(
        {Truncate(number(0)), Truncate(number(1)), Truncate(number(2))});
    if (kind == MeasureDistance)
        DistanceStep{*added}.SetCase(distanceCase);
    else if (kind == MeasureAngle)
        AngleStep{*added}.SetCase(angleCase);
    // Comes last because it recalculates the measurement, which needs the states and the restored
    // case in place. Passing true leaves only the chosen result shown.
    settle(*added, number(4), number(5), number(6), true);
    return true;
}

// Makes the circle from the position that Control lines have commanded, not from names. Another
// kind succeeds and adds nothing.
bool CMeasureCommand::Generate(CEngine& engine, StepKind kind, int, int) {
    // The engine teaches a circle tool where the stage is commanded to stand, and measures it.
    constexpr int kMeasureTheTool = 1;
    if (kind != MeasureCircle)
        return true;
    CDraw0 circle;
    circle.m_wType = EntityType::Circle;
    RoundFigure round{circle};
    round.SetCentre({engine.GetCommandPos(0), engine.GetCommandPos(1), engine.GetCommandPos(2)});
    // The nominal diameter, in the program's unit like the other lengths of the line.
    round.SetRadius(m_parameters[4] / m_unit / 2.0);
    if (engine.GenerateItemFromDraw(circle, kMeasureTheTool, kFilterCircles))
        return true;
    m_error = "Error";
    return false;
}

}  // namespace kep
