// Steps that speak to the operator or to the result outputs, and a step that waits.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// The routes by which a Comment or an Input writes its text, in the order they are served.
enum class TextRoute : int { Clipboard = 0, SerialPort = 1, Sheet = 2, DataFile = 3, Printer = 4 };

/// A Comment or an Input step.
class TextStep : public StepView {
public:
    using StepView::StepView;

    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
    /// The spreadsheet cell that the text goes to when results have their own cells.
    const std::string& Cell() const { return Item().m_strTitle; }
    void SetCell(std::string cell) { Edit().m_strTitle = std::move(cell); }

    bool Routes(TextRoute route) const {
        return (Item().m_wLight[kRouteWord] >> static_cast<int>(route)) & 1;
    }
    void SetRoute(TextRoute route, bool on) {
        const auto bit = static_cast<std::uint16_t>(1U << static_cast<int>(route));
        std::uint16_t& routes = Edit().m_wLight[kRouteWord];
        routes = on ? routes | bit : routes & ~bit;
    }
    /// A Comment that the operator may change whenever it runs.
    bool AsksAtRun() const { return Item().m_wLight[kAskWord] != 0; }
    void SetAsksAtRun(bool asks) { Edit().m_wLight[kAskWord] = asks; }

private:
    static constexpr int kRouteWord = 0;
    static constexpr int kAskWord = 1;
};

class PromptStep : public StepView {
public:
    using StepView::StepView;

    const std::string& Text() const { return Item().m_strText; }
    void SetText(std::string text) { Edit().m_strText = std::move(text); }
    /// Whether the stage is first sent to the stored position.
    bool Moves() const { return State(kMoveState) != 0; }
    void SetMoves(bool moves) { SetState(kMoveState, moves); }
    /// In machine coordinates, one value for each axis.
    std::span<const double> Position() const { return Item().m_dScale; }
    std::span<double> Position() { return Edit().m_dScale; }

private:
    static constexpr int kMoveState = 0;
};

class DelayStep : public StepView {
public:
    using StepView::StepView;

    /// As typed: the program list rounds it, the wait cuts off the fraction.
    double Milliseconds() const { return Item().m_dData; }
    void SetMilliseconds(double milliseconds) { Edit().m_dData = milliseconds; }
    /// What the step waits: none for a negative time, at most what an unsigned count holds.
    std::chrono::milliseconds Duration() const;
};

/// Comment and Input.
class CTextOutFeature : public CFunctionFeature {
public:
    using CFunctionFeature::CFunctionFeature;

    std::string GetString(int form, const CItem& item) const override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
    /// At a run. A cancelled dialog leaves the step as it was.
    void AskAgain(CItem& item);
    /// The answer of the last output that was used, or true when none was.
    bool WriteOut(const CItem& item);
};

class CCommentFeature : public CTextOutFeature {
public:
    explicit CCommentFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT& run) override;
};

class CInputFeature : public CTextOutFeature {
public:
    explicit CInputFeature(CEngine& engine);

    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
};

class CPromptFeature : public CFunctionFeature {
public:
    explicit CPromptFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    std::vector<std::string> Describe(const CItem& item) const override;
};

class CDelayFeature : public CFunctionFeature {
public:
    explicit CDelayFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Ends early, with false, when the operator pauses or cancels the run.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep
