// Changing the steps that exist. Steps refer to each other by name, so whatever renames or removes
// one also mends the other steps, the frames and the results. A line of kNoLine is the current one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/facet.h"
#include "engine/core/program/program_facet.h"
#include "engine/geometry/point.h"

namespace kep {

struct CItem;
enum class ToolType : std::uint16_t;

/// Which settings of the program's first tool step are put on the machine before a run.
struct FirstToolSettings {
    bool lights = false;
    bool fieldOfView = false;
};

/// How the copies of a duplicated block name the steps that their sources name.
enum class DuplicateNaming { BySlot = 0, ByName = 1 };

/// Which names that a copy refers by are turned to the copies of its block.
enum class CopyReferences {
    WithinBlock = 0,  ///< names of the block's own steps
    NumberedOn = 1,   ///< those, and names before the block numbered on by the copy number
    Kept = 2,         ///< none
};

/// Where DuplicateGroups puts the copies of the selected block.
struct DuplicateLayout {
    enum class Pattern { Grid, Ring };

    Pattern pattern = Pattern::Grid;
    /// The frame whose axes the offset is in; a ring turns about its origin.
    int frame = 0;
    /// A grid's columns and rows; a ring makes as many copies as it has columns.
    int columns = 1;
    int rows = 1;
    /// A grid's spacing in x and y, a ring's turn in x; z is added to every copy.
    CDPoint offset;
    CopyReferences references = CopyReferences::WithinBlock;
};

/// One copy of one step of a block.
struct StepCopy {
    int firstLine = 0;  ///< of the block
    /// The frame whose axes the offset is in; -1 leaves the stage position as it is.
    int frame = 0;
    /// On the stage; its fourth value is a ring's turn.
    CDPoint offset;
    int index = 0;  ///< of the step in the selection, which its name follows
    int copy = 0;   ///< what names before the block are numbered on by
    CopyReferences references = CopyReferences::WithinBlock;
    bool ring = false;
};

/// What the copies of each selected step are named and numbered on from, one entry a selected
/// line. Each copy takes the first free number and leaves the next for the copy after it.
struct DuplicateNames {
    std::vector<std::string> bases;
    std::vector<int> numbers;
};

class EditFacet : public Facet<EditFacet> {
public:
    EditFacet();

    bool CanModify(int line = kNoLine);
    bool CanRename(int line = kNoLine);
    bool CanSetup(int line = kNoLine);
    bool CanDelete(int line) const;

    /// Changes the step being modified: a tool step takes the active tool, a feature or measurement
    /// a new source at the modify index. With `reload` the current step becomes that step first.
    virtual bool Modify(bool reload);
    /// Move the modify index and show the source there. True while there is more in that direction.
    virtual bool ModifyPrevious();
    virtual bool ModifyNext();
    /// Unless `keep`, the current step goes back to what SaveItem copied.
    void EndModify(bool keep);
    /// Null once that step has left the program.
    CItem* GetModifyItem() const;
    void SetModifyItem(const CItem* item);
    int GetModifyIndex() const;
    void SetModifyIndex(int index);

    /// The working item holds one copy of a step, to cancel a change or to pass settings on.
    CItem& GetWorkingItem();
    void SaveItem(int line = kNoLine);
    void RestoreItem(int line = kNoLine);

    /// Makes one copy of the selected lines, placed so that the block's first step lies where the
    /// stage or the active tool is now. False when a copy failed.
    virtual bool DuplicateSingle(DuplicateNaming naming);
    /// Copies of the selected lines: one at the offset, or, for a ring or more than one column or
    /// row, the layout's grid or ring of them. False when a copy failed.
    virtual bool DuplicateGroups(const DuplicateLayout& layout);
    /// One copy of a step, moved on the stage.
    virtual bool DuplicateItem(const CItem& source, const StepCopy& copy);
    /// One copy of a step, moved in the image by `offset` pixels. False when its tool would leave
    /// the image.
    virtual bool DuplicateTool(const CItem& source, int firstLine, const CDPoint& offset,
                               int index);

    /// Sets the current step up again.
    bool Setup();
    /// Has the current step, or the given one, describe itself in the set-up strings.
    bool GetSetup(int layout);
    bool GetSetup(CItem& item);
    /// Copies the flags, frame, lights and tolerances of `edited` into every selected step.
    void UpdateEditMeasurement(const CItem& edited);

    /// Whether a step from `firstLine` on uses the name. DeleteItem does not ask; its caller does.
    virtual bool CheckDependence(int firstLine, std::string_view name);
    bool DeleteItem(int line);
    bool DeleteItem(std::string_view name);
    /// Renames the current step, and whatever refers to it.
    bool DoRename(const std::string& newName);
    /// Renames a step and nothing else.
    bool RenameItem(std::string_view oldName, std::string_view newName, int line);

    /// Recalculates and redraws from `firstLine` on: all steps but the tools, or the measurements.
    void Update(int firstLine);
    void UpdateMeas(int firstLine);
    /// A program needs no rearranging to run well, so this succeeds and changes nothing.
    bool Optimize();

    void RunFirstToolItemSetting(FirstToolSettings settings);

    /// When the camera's image is not of the size that the tools were placed for, keeps them where
    /// they were from its centre: the stored ones and all that are in hand.
    void ChangeImageSize();
    /// The same, but the tools in hand move the opposite way.
    void ChangeImageSizeBack();
    /// The same for the tool of one type alone.
    void ChangeImageSize(ToolType type);

private:
    DuplicateNames& DuplicateList();
    /// Fills the names that copies count on from, for each selected line in order.
    void FillDuplicateNames(bool byName);
    /// A free name for a copy, by the grid-name switch.
    std::string DuplicateName(const CItem& source, int index, int copy, int naming);
    /// Names the copy's results after it and moves what the copy's offset moves.
    void ShiftCopiedResults(CItem& copy, int firstLine, const CDPoint& offset);

    /// The block's copy where its first step lies under the stage, or under the active tool.
    bool CopyBlockOnStage(const CItem& reference, int firstLine, DuplicateNaming naming);
    bool CopyBlockInImage(const CItem* reference, const CItem* referenceStep, int firstLine);
    /// One copy of every selected step, each moved by its own offset.
    bool CopyBlock(StepCopy copy, std::span<const CDPoint> offsets);
    bool CopyGrid(const DuplicateLayout& layout, const StepCopy& copy);
    bool CopyRing(const DuplicateLayout& layout, const StepCopy& copy);

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
