// The dialogs that work on a program's variables: creating and deleting them, writing a Math
// step's formula, and typing new values for the first few numbers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"
#include "engine/textprog/variable.h"

namespace kep {

class CEngine;
class CFeature;
class CVariableArray;
struct CItem;

/// Acts on the variables at once: closing it undoes nothing.
class CCreateVariableDlg : public FormDialog {
public:
    explicit CCreateVariableDlg(CEngine& engine);

    std::string m_name;
    /// The selected entry of each kind's list, by VariableKind from Integer to Point.
    std::array<int, 4> m_selected{-1, -1, -1, -1};

private:
    void Create(VariableKind kind);
    void Delete(VariableKind kind);
    std::vector<std::string> Names(VariableKind kind) const;
    form::Item KindColumn(Phrase caption, VariableKind kind, const std::string& name);

    CEngine& m_engine;
    CVariableArray& m_variables;
};

/// A Math step's formula, with lists that put variables, step names, operators and functions
/// into it. OK is refused while the formula does not make sense for its left side.
class CAssignVariableDlg : public FormDialog {
public:
    explicit CAssignVariableDlg(CEngine& engine);

    std::string m_formula;
    /// The kind of the variable on the formula's left; None when the left side is no variable.
    VariableKind m_leftKind = VariableKind::None;
    bool m_outputDouble = false;
    int m_unit = -1;  ///< Length, Angle, Area, Volume or None

private:
    bool OnApply() override;
    void OnInit() override;
    void OnEdit() override;
    void FindLeftSide();
    bool IsAcceptable() const;
    void AssignVariable(VariableKind kind);
    bool CanAssign(VariableKind kind) const;
    std::vector<std::string> Steps() const;
    form::Item VariableRow(Phrase caption, VariableKind kind, const std::string& name);

    CEngine& m_engine;
    CVariableArray& m_variables;
    std::array<int, 4> m_selected{0, 0, 0, 0};
    int m_item = 0;
    int m_operator = 0;
    int m_function = 0;
};

/// New values for the first five integer and double variables, integers first.
class CInitVariableDlg : public FormDialog {
public:
    static constexpr int kRows = 5;

    explicit CInitVariableDlg(CVariableArray& variables);

private:
    struct Row {
        std::string name;
        bool isDouble = false;
        std::string shown;
    };

    bool OnApply() override;

    CVariableArray& m_variables;
    std::vector<Row> m_rows;
    std::array<std::string, kRows> m_texts;
};

bool SetupMathStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupInitVariableStep(CEngine& engine, CFeature& feature, CItem& item);
/// The menu's Create Variable.
void RunCreateVariableDialog(CEngine& engine);

}  // namespace kep
