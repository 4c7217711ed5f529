// The outline of the plain program steps: flow control, prompts, ports, messages and the like.
// A kind says in its traits how it is made, and overrides what it does.
//
//     class CDelayFeature : public CFunctionFeature {
//     public:
//         explicit CDelayFeature(CEngine& engine) : CFunctionFeature{engine, StepKind::Delay} {}
//
//         bool Run(CItem& item, RUN_STRUCT&) override {
//             return Engine().SleepInStep(DelayStep{item}.Duration());
//         }
//     };
//
// A kind that is built on picked items has traits such as
//
//     {.inserted = false, .picks = {{" (= 1", {KindBit::Measurement}, 1, 1}}}
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handlers/feature.h"

namespace kep {

/// What the operator may pick for a step, and how many.
struct PickRule {
    static constexpr int kAnyNumber = std::numeric_limits<int>::max();

    std::string_view hint;      ///< For the prompt, with its parenthesis left open: " (= 0, 1".
    std::vector<KindBit> mask;  ///< An item needs one of these.
    int least = 0;
    int most = kAnyNumber;
};

struct FunctionTraits {
    NameSlot slot = NameSlot::None;
    std::string_view namePrefix{};    ///< Put before the automatic name.
    bool inserted = true;             ///< `Edit` makes one.
    std::optional<PickRule> picks{};  ///< `Teach` and `EndTeach` make one.
    bool hasSetup = true;
    bool notesUnit = false;  ///< The step remembers whether it was made in inches.
};

class CFunctionFeature : public CFeature {
public:
    /// How a new step comes about. One that is `Given`, by a text program, opens no dialog.
    enum class Origin { Inserted, Taught, Given };

    CFunctionFeature(CEngine& engine, StepKind kind, FunctionTraits traits = {});

    StepCategory IsKind() const override { return StepCategory::Function; }
    bool CanModify() const override { return false; }
    bool CanRename() const override { return false; }
    bool CanSetup(const CItem&) const override { return m_traits.hasSetup; }

    /// `argument` is kept in `m_nSubKind`, for the kinds that take a function number.
    bool Edit(StepKind kind, int argument) override;
    TeachResult Teach(StepKind kind, int argument) override;
    bool EndTeach(bool confirmed) override;
    bool Create(CItem item) override;
    bool Setup(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

protected:
    // A new step passes through these in turn, with its set-up dialog between the first two.
    // False gives it up.

    /// Fills in the defaults. The step has its name and its sources.
    virtual bool Prepare(CItem&, Origin) { return true; }
    virtual bool Complete(CItem&, Origin) { return true; }
    /// The step is in the program.
    virtual void OnAdded(CItem&) {}

    /// The lines of the set-up list. By default, the step as the program list shows it.
    virtual std::vector<std::string> Describe(const CItem& item) const;
    /// The rule of the traits, unless the kind has several.
    virtual const PickRule& Picks() const { return m_traits.picks.value(); }

    /// For `Run`: forgets why the run was stopped.
    void ClearPause();
    /// For `Run`: `return Pause(PauseType::Message, text);` stops the run at this line.
    bool Pause(PauseType reason, std::string text);

private:
    bool Make(CItem item, Origin origin);

    FunctionTraits m_traits;
};

/// A step that is nothing but the name of its kind, such as Do or Else.
class CKeywordFeature : public CFunctionFeature {
public:
    CKeywordFeature(CEngine& engine, StepKind kind)
        : CFunctionFeature{engine, kind, {.hasSetup = false}} {}

    std::string GetString(int, const CItem&) const override { return GetItemName(); }
};

}  // namespace kep
