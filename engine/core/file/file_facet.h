// New, open and save of part programs (*.prg). None of it may be called while a program runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/facet.h"

namespace kep {

class Archive;
struct ProgramPreview;

class FileFacet : public Facet<FileFacet> {
public:
    FileFacet();

    /// Empties the program. The header values, formats, unit, pixel size and camera settings stay.
    void FileNew();
    /// Replaces the program once the whole file has been read; otherwise nothing changes.
    bool FileOpen(const std::filesystem::path& path);
    /// Empties the program as FileNew does and opens the file in its place, but only once the whole
    /// file has been read; a file that does not load changes nothing, and `problem` says why.
    bool FileReplace(const std::filesystem::path& path, std::string& problem);
    /// Takes only the steps of a file, with their tools and frames, as of a program that is called.
    bool OpenSteps(const std::filesystem::path& path);
    /// A failure leaves the old file whole.
    bool FileSave(const std::filesystem::path& path);
    /// Writes the program as FileSave does into a file that does not become its own, such as a
    /// backup: the statistics stay with the program's file.
    bool SaveCopy(const std::filesystem::path& path);
    /// Once statistics are kept in files, ties the collection to the program's own statistics file
    /// as opening the program would have; a program never saved has none. Statistics collected by
    /// hand are in no file: where the program's file holds others, the operator is asked which
    /// to keep.
    void TakeUpStatisticsFile(bool collectedByHand);

    /// A file's comment and picture, without opening it; see program_file.h.
    std::optional<ProgramPreview> ReadProgram(const std::filesystem::path& path) const;

    /// What FileOpen and FileSave transfer. Throws ArchiveError before it changes anything.
    virtual void Serialize(Archive& archive);

private:
    void TakeUpProgram(const std::filesystem::path& path);
    /// Ties the statistics to the file of a program just saved, writing what it lacks.
    void KeepStatisticsWith(const std::filesystem::path& program);
    void UseStatisticsFile(const std::filesystem::path& file);
    /// Where the runs collected so far are in no file and taking up `file` would drop them, asks
    /// the operator whether to keep them in its place; true once they are written there.
    bool KeepsRunsSoFarIn(const std::filesystem::path& file);
    /// Writes the collection into the file it is tied to, and says so when it cannot.
    void WriteStatistics();

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
