// New, Open, Load and Save of part programs. Whatever replaces a changed program asks first. A
// file that cannot be read leaves the program that was open as it was.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/document/document_facet.h"
#include "app/ui/views/hint.h"

namespace kep {

class ProgramFilesFacet : public DocumentFacet<ProgramFilesFacet> {
public:
    static constexpr std::string_view kUntitled = "Part1";

    /// For whatever has changed the program. Models that keep no programs stay unmarked.
    void MarkProgramChanged();
    /// Offers to save a changed program. False when it must not be given up.
    [[nodiscard]] bool SaveModified();
    bool HasUnsavedChanges() const;

    bool NewProgram();
    /// Through a file dialog.
    bool OpenProgram();
    /// From a list of the program folder.
    bool LoadProgram();
    bool OpenPartFile(const std::filesystem::path& file);
    /// A load that another program asks for. Nobody may be there to answer, so unsaved changes
    /// refuse it; `refusal` then says why, as the status line does.
    bool OpenForPeer(const std::filesystem::path& file, std::string& refusal);

    /// Asks for a name if the program has none.
    bool SaveProgram();
    bool SaveProgramAs();

    /// Where the engine's program folder really is.
    std::filesystem::path GetProgramFolder() const;
    /// Brings the layout, the read-out and the graphics in line with a program that has just come.
    void ShowLoadedProgram(Hint hint);

private:
    bool OnOpenDocument(const std::filesystem::path& file);
    /// Changes nothing when the file does not load, and says why in `problem`.
    bool ReplaceProgram(const std::filesystem::path& file, std::string& problem);
    void StartDocumentAfresh();
    bool OnSaveDocument(const std::filesystem::path& file);
    std::string ProposedName() const;
};

}  // namespace kep
