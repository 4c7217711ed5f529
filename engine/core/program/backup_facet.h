// Copies of program content: the undo store, and the slots in which a run keeps the main program
// and the programs that it calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

inline constexpr int kProgramSlotCount = 10;
inline constexpr int kMainProgramSlot = 0;

enum class Extraction { RemoveSelected, KeepSelected };

class BackupFacet : public Facet<BackupFacet> {
public:
    BackupFacet();

    /// Copies a step into the undo store, with its internal items and their tools.
    bool BackupSteps(int line);
    /// The same for the selected steps, unless one of them is in use. Empties the selection.
    bool BackupSelectedSteps();
    bool CanUndo() const;
    /// Marks the program as modified. Nothing is brought back from the undo store.
    void UndoSteps();
    void ClearUndo();

    /// Removes steps, but no frame steps. Refused with a message when one that stays needs them.
    bool Extractsteps(Extraction extraction);

    /// Copies the steps, internal items, tools and frames into a slot, or back out of it.
    /// False for a slot that does not exist.
    bool BackupProgram(int slot);
    bool RestoreProgram(int slot);
    void ClearBackupProgram(int slot);
    /// Forgets the names too.
    void ClearBackupProgramAll();

    /// The name at index i is that of slot i. Case matters.
    std::optional<int> FindBackupProgram(std::string_view name) const;
    void AddBkProgramName(std::string name);
    void SetBkProgramName(int slot, std::string name);
    std::string GetBkProgramName(int slot) const;
    int GetBkProgramTotal() const;

    void EnableBackupProgram(bool on);
    bool IfEnableBackup() const;
    /// Whether the last thing done to a slot was to fill it.
    bool IfBackuped() const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
