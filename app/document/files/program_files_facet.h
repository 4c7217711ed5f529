// New, Open, Load and Save of part programs. Whatever replaces a changed program asks first, and
// false always means that the program is still the one it was.
#pragma once

#include <filesystem>

#include "app/document/document_facet.h"

namespace kep {

class ProgramFilesFacet : public DocumentFacet<ProgramFilesFacet> {
public:
    /// Offers to save a changed program. False when it must not be given up.
    [[nodiscard]] bool SaveModified();

    bool NewProgram();
    /// Through a file dialog.
    bool OpenProgram();
    /// From a list of the program folder.
    bool LoadProgram();
    bool OpenPartFile(const std::filesystem::path& file);

    /// Asks for a name if the program has none.
    bool SaveProgram();
    bool SaveProgramAs();

    /// Where the engine's program folder really is.
    std::filesystem::path GetProgramFolder() const;
    /// Brings the read-out, the graphics and the layout in line with a program that has just come.
    void ShowLoadedProgram();

private:
    bool OnOpenDocument(const std::filesystem::path& file);
    bool OnSaveDocument(const std::filesystem::path& file);
    void ForgetProgramState();
    std::filesystem::path ProposedFile() const;
};

}  // namespace kep
