// Steps that reach other programs' conversations, and one that hands the lights on to other steps.
#pragma once

#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

enum class Conversation;

enum class DdeOperation : int { Initiate = 0, Execute = 1, Poke = 2, Request = 3 };

/// Where a DDE Command step's conversation goes.
struct DdeAddress {
    std::string service;
    std::string topic;
    std::string item;
};

class DdeCommandStep : public StepView {
public:
    using StepView::StepView;

    /// The width of each column of the address.
    static constexpr std::size_t kColumn = 50;

    /// 0 is the step's own conversation; 1 to 4 borrow those of the result outputs.
    int Link() const { return Light(kLinkLight); }
    void SetLink(int link) { SetLight(kLinkLight, link); }
    /// The conversation that the link names.
    Conversation LinkConversation() const;
    DdeOperation Operation() const { return Light<DdeOperation>(kOperationLight); }
    void SetOperation(DdeOperation operation) { SetLight(kOperationLight, operation); }
    /// Only the first part of a repeated run.
    bool FirstRunOnly() const { return (Light(kOptionLight) & 1) != 0; }
    void SetFirstRunOnly(bool only) {
        SetLight(kOptionLight, (Light(kOptionLight) & ~1) | (only ? 1 : 0));
    }
    /// Service, topic and item, each in its column, padded with blanks.
    const std::string& Address() const { return Item().m_strTitle; }
    void SetAddress(std::string_view service, std::string_view topic, std::string_view item);
    /// The address as the step reads it when it runs: its parts end at runs of five blanks.
    DdeAddress Parts() const;
    /// A text; "$Name" sends that step's title and name, "#Name" its value.
    const std::string& Data() const { return Item().m_strText; }
    void SetData(std::string data) { Edit().m_strText = std::move(data); }

private:
    static constexpr int kLinkLight = 0;
    static constexpr int kOperationLight = 1;
    static constexpr int kOptionLight = 3;
};

class CopyStep : public StepView {
public:
    using StepView::StepView;

    /// Only a step that the text program made with this on copies anything.
    bool Copies() const { return Light(kCopyLight) == 1; }
    void SetCopies(bool copies) { SetLight(kCopyLight, copies ? 1 : 0); }

private:
    static constexpr int kCopyLight = 0;
};

class CDDECommandFeature : public CFunctionFeature {
public:
    explicit CDDECommandFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Whatever the partner answers, the run goes on.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    std::vector<std::string> Describe(const CItem& item) const override;
};

/// Copies the lights as they are now into the picked steps.
class CCopyFeature : public CFunctionFeature {
public:
    explicit CCopyFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool Setup(CItem&) override { return true; }

protected:
    bool Prepare(CItem& item, Origin origin) override;
    /// Once a step is picked, only steps of its family.
    const PickRule& Picks() const override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep
