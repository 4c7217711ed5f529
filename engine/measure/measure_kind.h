// The terms in which a measurement kind describes itself to the outline in measure_outline.h.
#pragma once

#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/name_slot.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kep {

class CItem;

/// How a step that a text program has begun is completed.
enum class Creation {
    Bare,     ///< With one result and nothing of the kind's own: see `CMeasureFeature::Create`.
    Named,    ///< Like a taught step, under the name that it comes with.
    Renamed,  ///< Like a taught step, under the next automatic name.
};

/// Which of the shown results judge the step, in the coordinate-measuring form.
enum class DecidedBy {
    FirstShown,  ///< It gives the step its main value as well.
    EveryShown,
};

/// The differences between the kinds that are plain facts.
struct MeasureKind {
    StepKind kind = StepKind::None;
    NameSlot slot = NameSlot::None;
    /// The caption of a taught step. Without one, that is the step's name.
    std::optional<EngineText> title = {};
    /// What later steps can take from it. Every step is a `Measurement` too.
    KindMask gives = {};
    Creation creation = Creation::Bare;
    DecidedBy decidedBy = DecidedBy::FirstShown;

    /// A taught step refers to the frame in force at the edit line.
    bool inFrame = false;
    /// It uses up the selected program lines, and remembers them.
    bool takesSelection = true;
    /// It starts with `ItemFlag::OwnFit`.
    bool ownFit = false;
    /// It is marked `KindBit::Fitted` when it is taught from several sources.
    bool marksFitted = false;
    /// `ItemFlag::ChoiceLocked` is set once the first set-up is confirmed.
    bool locksChoice = false;
    /// A step of a batch is made without a dialog, and leaves the selection to the next one.
    bool batches = false;
    /// The simplest models show its set-up dialog only when the settings ask for it.
    bool optionalDialog = false;
    /// A source without valid data is no error: the step merely has none either.
    bool waitsForSources = false;
    /// Only the first result is listed, even in the coordinate-measuring form.
    bool listsOneResult = false;
    /// The factor and the offset of its results apply.
    bool adjusts = true;
    /// Its values have a direction, so a negative one is judged and listed with its sign.
    bool signedValues = false;
    /// A step that a text program makes takes its nominals from the part, as a taught one does.
    bool nominalsWhenCreated = false;
};

/// Who is making the step.
enum class Origin { Taught, Created };

/// The sources picked so far.
struct Picks {
    /// One for each name; null where the item is gone.
    std::vector<const CItem*> items;
    /// The same without the stage moves that are picked between the touches of a probe.
    std::vector<const CItem*> features;
    /// The number of picks, or of their points where the engine counts those.
    int count = 0;
    /// The argument of `Teach`.
    int variant = 0;

    std::size_t Size() const { return items.size(); }
    /// Whether there is such a pick, and it has one of the bits.
    bool Is(std::size_t index, KindMask bits) const;
};

/// What the operator may do next.
enum class Next { Pick, PickOrFinish, Finish };

constexpr Next FinishIf(bool enough) {
    return enough ? Next::PickOrFinish : Next::Pick;
}

struct MeasurePickRule {
    /// What may be picked. Empty admits everything.
    std::vector<KindBit> mask;
    Next next = Next::Pick;
    /// " (>= 3": the prompt adds the count and closes the parenthesis.
    std::string_view hint;
    /// The prompt shows `Picks::count` rather than the number of features.
    bool countsPoints = false;
};

/// Where a result's tolerances and output choices come from.
enum class ResultStart {
    Defaults,
    Template,        ///< The measurement that was set up last. Each use takes a spreadsheet cell.
    HiddenTemplate,  ///< The same, but not shown even if that one was.
    NoTemplate,      ///< The defaults, even for the first result.
};

/// One result of a new step. The first is shown, and as a rule starts from the template.
struct ResultRow {
    std::string title;
    ResultUnit unit = ResultUnit::Length;
    ResultType type = ResultType::PlusMinus;
    ResultStart start = ResultStart::Defaults;
};

/// What was measured, in the order of the results and before their adjustment. Readings for which
/// the step has no result are passed over; results beyond the readings keep their values.
/// No readings at all leave the step as it is: it has nothing to measure yet.
using Readings = std::vector<double>;

}  // namespace kep
