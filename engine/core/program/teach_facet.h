// Teaching: the operator chooses a kind, picks or measures what it needs, and confirms. The kind's
// handler makes the item; the engine keeps the picks and puts the item into the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/facet.h"
#include "engine/core/modes.h"

namespace kep {

class CFeature;
struct CItem;
enum class StepKind : std::uint16_t;

/// The two texts that describe the step being taught. During a run the title says why it waits.
enum class FeatureString { Title = 0, Picks = 1 };

class TeachFacet : public Facet<TeachFacet> {
public:
    TeachFacet();

    /// Begins a step of that kind. The caller has set the work mode to Teach.
    TeachResult Teach(StepKind kind, int argument = 0);
    /// Lets the kind's handler make an item: while teaching, one that the taught step is built on
    /// (a tool hit, say); otherwise a step of its own.
    TeachResult Edit(StepKind kind, int argument = 0);
    /// Picks the item of that name, or of the active line when the name is empty.
    bool AddActiveToTeach(std::string_view name = {});
    bool TeachRemoveLast();
    bool TeachDone();
    void TeachCancel();
    /// Gives each selected line a step of that kind. The first is set up; the others follow it.
    bool TeachSelection(StepKind kind);
    void ChangeActiveTo(int line);

    /// Puts a finished step at the edit line and returns its line. One without a name, or with a
    /// name in use, is refused with a message: the result is then kNoLine.
    int AddItem(CItem item);
    /// The same for an internal item; the result is its index among them.
    int AddTeachItem(CItem item);
    /// Inserts a copy of a step that has no sources, with a copy of its tool.
    bool CopyItem(int from, int to, std::string name);
    /// Removes the internal items of a step that is given up, and frees their names.
    void ClearItem(const CItem& item);
    /// Removes an internal item and its tool. The name of a step is passed over and succeeds.
    bool DeleteTeachItem(std::string_view name);

    CFeature* GetTeachFeature() const;

    bool CanAddTeachItem() const;
    void EnableAddTeachItem(bool on);
    bool CanFinishTeach() const;
    void EnableFinishTeach(bool on);
    /// Whether a picked tool counts as its edge points.
    bool GetTeachType() const;
    void SetTeachType(bool countEdgePoints);

    /// While a wizard is at work, both texts tell what it has collected.
    std::string GetFeatureString(FeatureString which) const;
    void SetFeatureString(std::string text, FeatureString which);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
