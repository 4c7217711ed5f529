// Whole files. Text files hold the 8-bit code page and end their lines in CR LF.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "platform/io/descriptor.h"
#include "platform/text/code_page.h"

namespace kep {

bool FileExists(const std::filesystem::path& file);
/// Makes the folder and its parents; true when it exists afterwards.
bool MakeFolder(const std::filesystem::path& folder);
bool RemoveFile(const std::filesystem::path& file);

/// Nothing when the file is missing, unreadable, not a regular file or larger than 1 GB.
std::optional<Bytes> ReadFile(const std::filesystem::path& file);

/// A file that ReadFile would read, read from its start a piece at a time instead.
class SequentialFile {
public:
    /// Nothing where ReadFile gives nothing.
    static std::optional<SequentialFile> Open(const std::filesystem::path& file);

    std::size_t Size() const { return m_size; }
    /// Fills `bytes` with the next ones; false when the file fails or ends first.
    bool Read(std::span<std::uint8_t> bytes) const;

private:
    SequentialFile(Descriptor file, std::size_t size) : m_file{std::move(file)}, m_size{size} {}

    Descriptor m_file;
    std::size_t m_size;
};

/// What an `errno` of a failed read or write means to the operator; a full disk is said so.
std::string FileErrorText(int error);
/// Why ReadFile gives nothing for the file, in words for the operator: missing, a folder, too
/// large, or the system's own error. Empty where the file can be read, so that the cause lies
/// in what it holds.
std::string ReadErrorText(const std::filesystem::path& file);
/// For a file that a reader refused: the file system's reason where it has one, and otherwise
/// `refused`, which says what was wrong with what the file holds.
std::string OpenFailureCause(const std::filesystem::path& file, std::string_view refused);
/// The first name beside a damaged file that nothing holds yet, so that no earlier damaged copy
/// goes: "<file>.damaged", then "<file>.damaged.2" and on.
std::filesystem::path NameAside(const std::filesystem::path& file);
/// Copies a damaged file beside itself, under `NameAside`, before anything writes over it. Gives
/// the copy's name, or else nothing with the cause in `errno`.
std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& file);

/// Every whole-file save goes through here: temporary file, flush to disk, rename. Whatever
/// fails, and whenever the process dies, the file is the old one or the new one, whole. A failure
/// leaves its cause in `errno`.
[[nodiscard]] bool SaveFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
/// The same for bytes that are made as they are written: `produce` hands them to the sink in
/// pieces, and its false, or the sink's, leaves the old file whole.
[[nodiscard]] bool SaveFileInPieces(const std::filesystem::path& file,
                                    const std::function<bool(const ByteSink&)>& produce);
/// Removes the temporary files in the folder and below that saves of processes which died left
/// behind. A save that is still going on keeps its own.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);
/// Creates the file if need be. A failed write leaves it at its old length, and its cause in
/// `errno`.
[[nodiscard]] bool AppendFile(const std::filesystem::path& file,
                              std::span<const std::uint8_t> bytes);

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file,
                                                  CodePage page = ActiveCodePage());
/// Each "\n" or "\r\n" of `text` is written as CR LF.
[[nodiscard]] bool SaveText(const std::filesystem::path& file, std::string_view text,
                            CodePage page = ActiveCodePage());
[[nodiscard]] bool AppendText(const std::filesystem::path& file, std::string_view text,
                              CodePage page = ActiveCodePage());

}  // namespace kep
