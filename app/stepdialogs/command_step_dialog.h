// The set-up of a Command step: an editor for its lines in the command language, with builders
// that compose a call of a command's method and a variable's declaration from the engine's lists.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

class CCommandStepDlg : public FormDialog {
public:
    explicit CCommandStepDlg(CEngine& engine);

    /// The lines, separated by line feeds.
    std::string m_text;
    /// Position among the commands offered, and of the method in its command.
    int m_group = 0;
    int m_method = 0;
    std::string m_parameter;
    std::string m_variable;
    int m_type = 0;  ///< String, Double or Integer

    /// The call of the chosen method, as the line builder writes it.
    std::string CallLine() const;
    std::string DeclarationLine() const;

private:
    void OnInit() override;
    /// Keeps the dialog open, naming the line, while a line cannot be carried out.
    bool OnApply() override;
    void ChooseGroup();
    void ChooseMethod();
    void Append(const std::string& line);
    int Group() const;
    bool TakesParameters() const;

    CEngine& m_engine;
    /// The commands that programs call, by their numbers in the engine.
    std::vector<int> m_groups;
    std::vector<std::string> m_groupNames;
    std::vector<std::string> m_methods;
};

bool SetupCommandStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
