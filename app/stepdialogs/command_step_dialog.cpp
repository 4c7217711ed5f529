#include "app/stepdialogs/command_step_dialog.h"

#include <array>
#include <optional>

#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/steps/messages/command_features.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// The bits of a method's filter that the builder reads.
constexpr std::uint16_t kGivesResult = 0x10;
constexpr std::uint16_t kTakesParameters = 0x20 | 0x40;
/// Commands of this type are called from programs; the others serve the engine.
constexpr int kProgramCommandType = 0;
constexpr int kEditorLines = 10;

/// The command language's own words, which are not translated.
constexpr std::array<const char*, 3> kTypeNames = {"String", "Double", "Integer"};

}  // namespace

CCommandStepDlg::CCommandStepDlg(CEngine& engine)
    : FormDialog{EngineText::Command}, m_engine{engine} {
    SetLayout(Column{
        TextArea(Id::Command, m_text, kEditorLines).Unlabelled(),
        Form{
            Field(TextId::Set, m_variable),
            Choice(EngineText::Command, m_group, [this] { return m_groupNames; }).OnChange([this] {
                ChooseGroup();
            }),
            Choice(Id::Method, m_method, [this] { return m_methods; }).OnChange([this] {
                ChooseMethod();
            }),
            Field(Id::Parameter, m_parameter).EnabledIf([this] { return TakesParameters(); }),
        },
        Row{Stretch{}, Button(TextId::Add, [this] { Append(CallLine()); }).Named("AddCall")},
        Row{
            Label("DIM"),
            Readout("Variable", [this] { return m_variable; }).Unlabelled(),
            Label("As"),
            Choice(Id::Type, m_type, {kTypeNames[0], kTypeNames[1], kTypeNames[2]}).Unlabelled(),
            Button(TextId::Add, [this] { Append(DeclarationLine()); }).Named("AddDeclaration"),
        },
    });
}

void CCommandStepDlg::OnInit() {
    m_groups.clear();
    m_groupNames.clear();
    for (int group = 0; group < m_engine.CommandGetCommandSize(); ++group) {
        if (m_engine.CommandGetType(group) != kProgramCommandType)
            continue;
        m_groups.push_back(group);
        m_groupNames.push_back(m_engine.CommandGetName(group));
    }
    ChooseGroup();
}

bool CCommandStepDlg::OnApply() {
    const std::string text = ReplaceAll(m_text, "\n", "\r\n");
    const std::optional<int> unknown = FirstUnknownCommandLine(m_engine, text);
    if (!unknown)
        return true;
    ShowMessage(CommandLineError(text, *unknown));
    return false;
}

int CCommandStepDlg::Group() const {
    return m_group >= 0 && m_group < std::ssize(m_groups) ? m_groups[m_group] : -1;
}

void CCommandStepDlg::ChooseGroup() {
    m_methods.clear();
    const int group = Group();
    if (group >= 0) {
        for (int method = 0; method < m_engine.CommandGetSize(group); ++method)
            m_methods.push_back(m_engine.CommandGetMethod(group, method));
    }
    if (m_method < 0 || m_method >= std::ssize(m_methods))
        m_method = 0;
    ChooseMethod();
}

void CCommandStepDlg::ChooseMethod() {
    const int group = Group();
    m_parameter = group >= 0 && !m_methods.empty() ? m_engine.CommandGetDefault(group, m_method)
                                                   : std::string{};
}

bool CCommandStepDlg::TakesParameters() const {
    const int group = Group();
    return group >= 0 && !m_methods.empty() &&
           (m_engine.CommandGetFilter(group, m_method) & kTakesParameters) != 0;
}

std::string CCommandStepDlg::CallLine() const {
    const int group = Group();
    if (group < 0 || m_methods.empty())
        return {};
    const std::uint16_t filter = m_engine.CommandGetFilter(group, m_method);
    const std::string name = m_engine.CommandGetName(group);
    const std::string& method = m_methods[m_method];
    if ((filter & kTakesParameters) == 0)
        return Printf("%s.%s()", name, method);
    if (filter & kGivesResult)
        return Printf("%s = %s.%s(%s)", m_variable, name, method, m_parameter);
    return Printf("%s.%s(%s)", name, method, m_parameter);
}

std::string CCommandStepDlg::DeclarationLine() const {
    const int type = m_type >= 0 && m_type < std::ssize(kTypeNames) ? m_type : 0;
    return Printf("DIM %s As %s", m_variable, kTypeNames[type]);
}

void CCommandStepDlg::Append(const std::string& line) {
    if (line.empty())
        return;
    if (!m_text.empty())
        m_text += '\n';
    m_text += line;
}

bool SetupCommandStep(CEngine& engine, CFeature&, CItem& item) {
    CommandStep step{item};
    // The step keeps CR LF between its lines; the editor shows line feeds.
    const std::string shown = ReplaceAll(step.Text(), "\r\n", "\n");
    CCommandStepDlg dialog{engine};
    dialog.m_text = shown;
    if (!dialog.DoModal())
        return false;
    if (dialog.m_text != shown)
        step.SetText(ReplaceAll(dialog.m_text, "\n", "\r\n"));
    return true;
}

}  // namespace kep
