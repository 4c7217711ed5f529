/*
 * Lets the operator create and delete variables, write a Math step's formula and give number
 * variables new values. The dialogs work on the engine's one CVariableArray by reference, so a
 * created, deleted or changed variable is there at once for the others. While a formula is edited
 * the array also holds its parsed form: FindLeftSide hands it the text, and the kind found for the
 * left side decides which buttons are enabled and which steps are offered. SetupMathStep copies a
 * step into its dialog, and back only after the formula has been accepted.
 */
#include "app/stepdialogs/variable_dialogs.h"

#include <algorithm>
#include <string_view>

#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/textprog/steps/math_step.h"
#include "engine/textprog/variable_array.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kListLines = 6;
constexpr int kFormulaDigits = 40;
/// Of the unit list: length, angle, area, volume and none.
constexpr int kUnits = 5;

constexpr std::array<const char*, 7> kOperators = {" = ", " + ", " - ", " * ", " / ", " & ", " | "};
/// A double's formula may call these, which the parser does not check.
constexpr std::array<const char*, 3> kFunctions = {"SQRT", "POW2", "POW3"};

/// Of m_selected, which lists the kinds from VariableKind::Integer to VariableKind::Point.
int SlotOf(VariableKind kind) {
    // Integer gives 0. The result indexes arrays of four without a check, so a kind outside that
    // run must not be passed.
    return static_cast<int>(kind) - static_cast<int>(VariableKind::Integer);
}

bool HasAnyOf(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

// Only the first character is looked at: 12 and .5 count as numbers, -5 and an empty element do
// not.
bool IsNumber(std::string_view element) {
    return !element.empty() && ((element[0] >= '0' && element[0] <= '9') || element[0] == '.');
}

}  // namespace

// --- Create Variable ---

CCreateVariableDlg::CCreateVariableDlg(CEngine& engine)
    : FormDialog{TextId::CreateVariable, DialogButtons::Close},
      m_engine{engine},
      m_variables{engine.GetVariables()} {
    SetLayout(Column{
        Form{Field(Id::NameColumn, m_name)},
        Row{
            KindColumn(Id::Integer, VariableKind::Integer, "Integer"),
            KindColumn(Id::Double, VariableKind::Double, "Double"),
            KindColumn(Id::Boolean, VariableKind::Logical, "Boolean"),
            KindColumn(EngineText::Point, VariableKind::Point, "Point"),
        },
    });
}

form::Item CCreateVariableDlg::KindColumn(Phrase caption, VariableKind kind,
                                          const std::string& name) {
    // The Delete button's condition keeps this reference, so it sees each new selection;
    // m_selected must stay where it is as long as the layout lives.
    int& selected = m_selected[SlotOf(kind)];
    return Group{caption, Column{
                              List(caption, selected, [this, kind] { return Names(kind); })
                                  .Lines(kListLines)
                                  .Named(name)
                                  .Unlabelled(),
                              Row{
                                  Button(TextId::Create, [this, kind] { Create(kind); })
                                      .Named("Create" + name)
                                      .EnabledIf([this] { return !m_name.empty(); }),
                                  Button(TextId::Delete, [this, kind] { Delete(kind); })
                                      .Named("Delete" + name)
                                      .EnabledIf([&selected] { return selected >= 0; }),
                              },
                          }};
}

std::vector<std::string> CCreateVariableDlg::Names(VariableKind kind) const {
    std::vector<std::string> names;
    for (int i = 0; i < m_variables.Count(kind); ++i)
        names.push_back(m_variables.At(kind, i)->GetName());
    return names;
}

void CCreateVariableDlg::Create(VariableKind kind) {
    if (m_name.empty()) {
        ShowMessage(Tr(TextId::InvalidVariableName));
        return;
    }
    // Steps and variables share one set of names, since an element of a formula may be either; a
    // variable named like a step could not be told from it.
    if (m_variables.LookUp(m_name) != VariableKind::None || m_engine.FindItem(m_name) >= 0) {
        ShowMessage(Tr(TextId::VariableAlreadyDefined));
        return;
    }
    switch (kind) {
    case VariableKind::Integer: m_variables.AddInt(m_name, 0); break;
    case VariableKind::Double: m_variables.AddDouble(m_name, 0.0); break;
    case VariableKind::Logical: m_variables.AddBool(m_name, 0); break;
    case VariableKind::Point: m_variables.AddPoint(m_name, 0, 0, 0); break;
    default: break;
    }
}

void CCreateVariableDlg::Delete(VariableKind kind) {
    int& selected = m_selected[SlotOf(kind)];
    // Delete goes by name, and the name is copied first because its owner is the variable about to
    // go.
    if (const CVariable* variable = m_variables.At(kind, selected))
        m_variables.Delete(kind, std::string{variable->GetName()});
    // The old index would now stand for the next variable in the list; -1 also disables Delete
    // until another is picked.
    selected = -1;
}

void RunCreateVariableDialog(CEngine& engine) {
    CCreateVariableDlg dialog{engine};
    dialog.DoModal();
}

// --- Assign Variable ---

CAssignVariableDlg::CAssignVariableDlg(CEngine& engine)
    : FormDialog{TextId::Math, DialogButtons::CloseCancel},
      m_engine{engine},
      m_variables{engine.GetVariables()} {
    const auto leftIsVariable = [this] { return m_leftKind != VariableKind::None; };
    SetLayout(Column{
        Form{Field(Id::Formula, m_formula).Width(kFormulaDigits).OnChange([this] {
            // An emptied formula starts over, so the step and operator lists go back to their
            // first entries, the operator to the equal sign.
            if (m_formula.empty()) {
                m_item = 0;
                m_operator = 0;
            }
        })},
        Grid{
            VariableRow(Id::Integer, VariableKind::Integer, "Integer"),
            VariableRow(Id::Double, VariableKind::Double, "Double"),
            VariableRow(Id::Boolean, VariableKind::Logical, "Boolean"),
            VariableRow(EngineText::Point, VariableKind::Point, "Point"),
            Row{
                Choice(Id::Item, m_item, [this] { return Steps(); }),
                Button(Id::Assign,
                       [this] {
                           // The list of steps depends on the left side's kind, so it is built
                           // again and the index checked against it: a choice made in a longer
                           // list may lie past the end of this one.
                           const auto steps = Steps();
                           if (m_item >= 0 && m_item < std::ssize(steps))
                               m_formula += steps[m_item];
                       })
                    .Named("AssignItem")
                    .EnabledIf([this] {
                        return m_leftKind != VariableKind::None &&
                               m_leftKind != VariableKind::Integer && m_variables.EqualSign();
                    }),
            },
            Row{
                Choice(Id::Operator, m_operator,
                       {kOperators[0], kOperators[1], kOperators[2], kOperators[3], kOperators[4],
                        kOperators[5], kOperators[6]}),
                Button(Id::Assign,
                       [this] {
                           if (m_operator >= 0 && m_operator < std::ssize(kOperators))
                               m_formula += kOperators[m_operator];
                       })
                    .Named("AssignOperator")
                    .EnabledIf(leftIsVariable),
            },
            Row{
                Choice("Function", m_function, {kFunctions[0], kFunctions[1], kFunctions[2]}),
                Button(Id::Assign,
                       [this] {
                           if (m_function >= 0 && m_function < std::ssize(kFunctions))
                               m_formula += std::string{kFunctions[m_function]} + "(";
                       })
                    .Named("AssignFunction"),
            },
            Row{Choice(TextId::Unit, m_unit,
                       {Id::Length, EngineText::Angle, EngineText::Area, EngineText::Volume,
                        TextId::None})},
        },
        Check(Id::OutputDouble, m_outputDouble),
    });
}

form::Item CAssignVariableDlg::VariableRow(Phrase caption, VariableKind kind,
                                           const std::string& name) {
    int& selected = m_selected[SlotOf(kind)];
    return Row{
        Choice(caption, selected,
               [this, kind] {
                   std::vector<std::string> names;
                   for (int i = 0; i < m_variables.Count(kind); ++i)
                       names.push_back(m_variables.At(kind, i)->GetName());
                   return names;
               })
            .Named(name),
        Button(Id::Assign, [this, kind] { AssignVariable(kind); })
            .Named("Assign" + name)
            .EnabledIf([this, kind] { return CanAssign(kind); }),
    };
}

void CAssignVariableDlg::OnInit() {
    FindLeftSide();
}

void CAssignVariableDlg::OnEdit() {
    FindLeftSide();
}

// SetAssignment must come first, because the queries after it take no text and answer for what the
// array was last given. Runs when the dialog opens and after edits, so m_leftKind follows the
// formula.
void CAssignVariableDlg::FindLeftSide() {
    m_variables.SetAssignment(m_formula);
    m_leftKind = m_variables.ValidLeft() ? m_variables.KindOfLeft() : VariableKind::None;
}

// Without a valid left side, a variable of any kind can be put in to start the formula; after that
// only its own kind fits. With a double on the left, the Integer, Boolean and Point buttons are
// disabled.
bool CAssignVariableDlg::CanAssign(VariableKind kind) const {
    return m_variables.Count(kind) > 0 && (m_leftKind == VariableKind::None || m_leftKind == kind);
}

void CAssignVariableDlg::AssignVariable(VariableKind kind) {
    if (const CVariable* variable = m_variables.At(kind, m_selected[SlotOf(kind)]))
        m_formula += variable->GetName();
}

/// The steps whose value a formula of the left side's kind can take.
std::vector<std::string> CAssignVariableDlg::Steps() const {
    std::vector<std::string> names;
    const bool number = m_leftKind == VariableKind::Double || m_leftKind == VariableKind::Logical;
    // An integer on the left, or no variable at all, takes no steps, and the list is empty.
    if (!number && m_leftKind != VariableKind::Point)
        return names;
    for (int line = 0; line < m_engine.GetTotal(); ++line) {
        const CItem* item = m_engine.GetItem(line);
        if (!item || item->Has(KindBit::Math))
            continue;
        if (item->Has(number ? KindBit::Measurement : KindBit::Point))
            names.push_back(item->m_strName);
    }
    return names;
}

bool CAssignVariableDlg::IsAcceptable() const {
    const std::string upper = Upper(m_formula);
    if (m_leftKind == VariableKind::Double) {
        for (const char* function : kFunctions) {
            // The search is on upper-case text, so sqrt counts too. In d = SQRT(x) the name is
            // found at 4 and the formula is accepted here, without the tests below; at 0 there
            // would be no left side before it.
            const auto at = upper.find(function);
            if (at != std::string::npos && at > 0)
                return true;
        }
    }
    // Numbers take arithmetic but not & and |, booleans the reverse, and a point neither, which
    // leaves it plain assignment such as p = q.
    if ((m_leftKind == VariableKind::Integer || m_leftKind == VariableKind::Double) &&
        HasAnyOf(m_formula, "&|"))
        return false;
    if (m_leftKind == VariableKind::Logical && HasAnyOf(m_formula, "+-*/"))
        return false;
    if (m_leftKind == VariableKind::Point && HasAnyOf(m_formula, "+-*/&|"))
        return false;
    m_variables.SetAssignment(m_formula);
    if (!m_variables.ValidAssignment())
        return false;
    // What remains must be known: a step, a variable or a number. One unknown name, such as a
    // misspelt variable, refuses the whole formula.
    for (int i = 0; i < m_variables.GetElementCount(); ++i) {
        const std::string& element = m_variables.GetElement(i);
        if (m_engine.FindItem(element) < 0 && m_variables.LookUp(element) == VariableKind::None &&
            !IsNumber(element))
            return false;
    }
    return true;
}

bool CAssignVariableDlg::OnApply() {
    if (IsAcceptable())
        return true;
    ShowMessage(Tr(TextId::InvalidAssignment));
    return false;
}

// The step is written only after DoModal answers true, so cancelling leaves it as it was. The kind
// set beforehand is soon replaced, as OnInit works it out from the formula.
bool SetupMathStep(CEngine& engine, CFeature&, CItem& item) {
    MathStep math{item};
    CAssignVariableDlg dialog{engine};
    dialog.m_formula = math.Assignment();
    dialog.m_leftKind = math.Kind();
    dialog.m_outputDouble = math.MakesResult();
    dialog.m_unit = static_cast<int>(math.ValueType());
    if (!dialog.DoModal())
        return false;
    math.SetAssignment(dialog.m_formula);
    math.SetKind(dialog.m_leftKind);
    math.SetMakesResult(dialog.m_outputDouble);
    // A unit beyond those offered was not chosen, and stays.
    if (dialog.m_unit >= 0 && dialog.m_unit < kUnits)
        math.SetValueType(static_cast<ResultUnit>(dialog.m_unit));
    return true;
}

// --- Init Variable ---

CInitVariableDlg::CInitVariableDlg(CVariableArray& variables)
    : FormDialog{Id::InitVariables}, m_variables{variables} {
    for (const VariableKind kind : {VariableKind::Integer, VariableKind::Double}) {
        // The limit of kRows is shared by both kinds: with three integers and four doubles, the
        // fields are the three integers and the first two doubles.
        for (int i = 0; i < variables.Count(kind) && std::ssize(m_rows) < kRows; ++i) {
            const CVariable* variable = variables.At(kind, i);
            Row row{std::string{variable->GetName()}, kind == VariableKind::Double, {}};
            if (kind == VariableKind::Double) {
                double value = 0;
                variables.GetDouble(row.name, value);
                row.shown = Printf("%f", value);
            } else {
                int value = 0;
                variables.GetInt(row.name, value);
                row.shown = Printf("%d", value);
            }
            // The size before push_back is the index of the new row, so its text must be filled in
            // first. The row's shown keeps the same text for OnApply to compare.
            m_texts[m_rows.size()] = row.shown;
            m_rows.push_back(std::move(row));
        }
    }
    const int filled = static_cast<int>(m_rows.size());
    // All five fields are built, and the names of those past the last variable are left blank
    // because m_rows has no entry there. The first is shown even without variables, so the form is
    // never empty.
    SetLayout(Form{Each(kRows, [this, filled](int i) -> form::Item {
        const std::string name = i < filled ? m_rows[i].name : std::string{};
        return Field(name + " =", m_texts[i])
            .Named(Printf("Value%d", i + 1))
            .ShownIf(i == 0 || i < filled);
    })});
}

bool CInitVariableDlg::OnApply() {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        // An untouched field is skipped, since its text may hold less than the variable: 0.1234567
        // is shown as 0.123457 and would be rounded by writing it back.
        if (m_texts[i] == row.shown)
            continue;
        // Integers are read as doubles and cut toward zero, so 2.9 becomes 2.
        if (row.isDouble)
            m_variables.ChangeDouble(row.name, ToDouble(m_texts[i]));
        else
            m_variables.ChangeInt(row.name, static_cast<int>(ToDouble(m_texts[i])));
    }
    return true;
}

// The new values go straight into the engine's variables; nothing is stored in the step.
bool SetupInitVariableStep(CEngine& engine, CFeature&, CItem&) {
    CInitVariableDlg dialog{engine.GetVariables()};
    return dialog.DoModal();
}

}  // namespace kep
