// Steps that carry a command text: run it in the command language, print it, or show it while the
// run waits for the operator.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

class CommandStep : public StepView {
public:
    using StepView::StepView;

    /// One command a line, the lines separated by CR LF.
    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
    /// The text's command lines, without the blank ones.
    std::vector<std::string> Lines() const;
};

/// A Send Command or a Get Command step: a text for the partner program.
class PartnerCommandStep : public StepView {
public:
    using StepView::StepView;

    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
    /// How the partner is reached; 0, a DDE conversation, is the only link offered.
    int Link() const { return State(kLinkState); }
    void SetLink(int link) { SetState(kLinkState, link); }
    /// Of a Get Command, as typed; -1 waits without end.
    double TimeoutMilliseconds() const { return Item().m_dScale[0]; }
    void SetTimeoutMilliseconds(double milliseconds) { Edit().m_dScale[0] = milliseconds; }

private:
    static constexpr int kLinkState = 0;
};

/// The first line of a command text, counted from 0 without the blank ones, that the command
/// language cannot carry out.
std::optional<int> FirstUnknownCommandLine(CEngine& engine, std::string_view text);
/// "Error at line 2: MsgBox("hello")", the line counted from 1.
std::string CommandLineError(std::string_view text, int line);

/// Runs each of its lines as a command. A line that cannot be carried out, or fails, is named to
/// the operator and fails the step.
class CCommandFeature : public CFunctionFeature {
public:
    explicit CCommandFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    std::vector<std::string> Describe(const CItem& item) const override;
};

/// Prints its text when the settings print results.
class CSendCommandFeature : public CFunctionFeature {
public:
    explicit CSendCommandFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    std::vector<std::string> Describe(const CItem& item) const override;
};

/// Stops the run and shows its text; when the run goes on from it, it passes.
class CGetCommandFeature : public CFunctionFeature {
public:
    explicit CGetCommandFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep
