/*
 * Reads files, and saves them so that a crash leaves either the old content or the new under the
 * name. SaveFileInPieces writes a locked temporary file beside the target, syncs it and renames it
 * into place; the other saves lead there. RemoveLeftoverTemporaries uses the same lock to tell
 * abandoned temporaries from those in use. Appending instead writes in place and cuts the file
 * back on failure. FileErrorText puts the errno of a failed write into words.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/io/descriptor.h"
#include "platform/scope_exit.h"
#include "platform/text/text.h"

namespace kep {
namespace fs = std::filesystem;
namespace {

constexpr off_t kLargestFile = 1 << 30;
constexpr mode_t kNewFileMode = 0666;

Descriptor Open(const fs::path& file, int flags) {
    // O_NONBLOCK keeps the opening of a pipe without a writer from waiting, so that the caller can
    // go on to see that it is no regular file. The mode matters only when O_CREAT makes the file,
    // and the umask takes bits from it.
    return Descriptor{open(file.c_str(), flags | O_CLOEXEC | O_NONBLOCK, kNewFileMode)};
}

bool WriteAll(const Descriptor& file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the rest goes round again; an interrupted
        // call is repeated.
        const ssize_t written = TEMP_FAILURE_RETRY(write(file.Get(), bytes.data(), bytes.size()));
        if (written <= 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

/// Renaming over a file would ignore its write protection, and would replace a device.
bool MayReplace(const fs::path& file, const struct stat& status) {
    return S_ISREG(status.st_mode) && access(file.c_str(), W_OK) == 0;
}

constexpr std::string_view kTemporaryPrefix = ".kep-";
constexpr std::string_view kTemporarySuffix = ".tmp";

/// Saves name them with hexadecimal digits; earlier ones used the decimal thread id.
bool IsTemporaryName(std::string_view name) {
    // Asks for at least one digit in between: .kep-00ff.tmp passes, .kep-.tmp and .kep-notes.tmp
    // do not. Decimal digits are hexadecimal ones too, so both kinds of name match.
    if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() ||
        !name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return false;
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    return std::ranges::all_of(name,
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Device and inode together identify a file. lstat does not follow a link that has taken over the
// name.
bool IsSameFile(const Descriptor& open, const fs::path& file) {
    struct stat held {};
    struct stat named {};
    return fstat(open.Get(), &held) == 0 && lstat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

struct Temporary {
    fs::path path;
    Descriptor file;
};

/// A process made by fork() starts with a copy of its parent's generator and would draw the same
/// names as its parent and every sibling, so each process seeds its own.
std::uint64_t RandomName() {
    thread_local pid_t owner = 0;
    thread_local std::mt19937_64 random;
    if (const pid_t self = getpid(); owner != self) {
        owner = self;
        random.seed(std::random_device{}());
    }
    return random();
}

// A save holds a lock on its temporary file until it is done, and the kernel drops the lock when
// the process dies, so a temporary that nobody holds is left over. A sweep can take the lock in
// the moment between the creation and the locking and remove the file: then the name no longer
// leads to what was created, and the save tries again.
std::optional<Temporary> CreateTemporary(const fs::path& folder) {
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Temporary made{
            folder / fmt::format("{}{:016x}{}", kTemporaryPrefix, RandomName(), kTemporarySuffix),
            {}};
        made.file = Open(made.path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
        if (!made.file) {
            // The name is taken, so another is drawn; any other error would only repeat.
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        // Waits for a sweep that holds the lock, then checks that the name survived it.
        if (TEMP_FAILURE_RETRY(flock(made.file.Get(), LOCK_EX)) == 0 &&
            IsSameFile(made.file, made.path))
            return made;
    }
    return std::nullopt;
}

std::string FileBytes(std::string_view text, CodePage page) {
    // Pairs are reduced first so that no \r is doubled: "a\r\nb\n" becomes "a\nb\n" and then
    // "a\r\nb\r\n".
    return ReplaceAll(ReplaceAll(Encode(text, page), "\r\n", "\n"), "\n", "\r\n");
}

}  // namespace

std::string FileErrorText(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return "the disk is full";
    // An error of 0 means that the failure left no errno to explain it.
    return error == 0 ? "the file cannot be written" : std::string{std::strerror(error)};
}

std::string ReadErrorText(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return errno == ENOENT ? "there is no such file" : std::string{std::strerror(errno)};
    // Checked by type, because opening a folder for reading would succeed.
    if (S_ISDIR(status.st_mode))
        return "it is a folder";
    if (!S_ISREG(status.st_mode))
        return "it is not a file";
    if (status.st_size > kLargestFile)
        return "it is larger than 1 GB";
    if (const Descriptor in = kep::Open(file, O_RDONLY); !in)
        return std::strerror(errno);
    return {};
}

std::string OpenFailureCause(const fs::path& file, std::string_view refused) {
    std::string cause = ReadErrorText(file);
    // `refused` is the answer when nothing keeps the file from being read.
    return cause.empty() ? std::string{refused} : cause;
}

fs::path NameAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".damaged";
    // Tries .damaged, then .damaged.2 up to .damaged.99, and settles for the last if all are
    // taken.
    for (int n = 2; FileExists(aside) && n < 100; ++n) {
        aside = file;
        aside += fmt::format(".damaged.{}", n);
    }
    return aside;
}

std::optional<fs::path> KeepCopyAside(const fs::path& file) {
    const fs::path aside = NameAside(file);
    const std::optional<Bytes> bytes = ReadFile(file);
    if (!bytes || !SaveFile(aside, *bytes))
        return std::nullopt;
    return aside;
}

bool FileExists(const fs::path& file) {
    std::error_code error;
    // A folder or device of that name counts as no file, and so does one that cannot be examined.
    return fs::is_regular_file(file, error);
}

bool MakeFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Judged by the outcome, so a folder that was there before counts as made.
    return fs::is_directory(folder, error);
}

bool RemoveFile(const fs::path& file) {
    return unlink(file.c_str()) == 0;
}

std::optional<SequentialFile> SequentialFile::Open(const fs::path& file) {
    // Qualified because the member of the same name hides the function. Type and size come from
    // the open descriptor, so they describe the very file that will be read, even if its name is
    // reused.
    Descriptor in = kep::Open(file, O_RDONLY);
    struct stat status {};
    if (!in || fstat(in.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > kLargestFile)
        return std::nullopt;
    return SequentialFile{std::move(in), static_cast<std::size_t>(status.st_size)};
}

bool SequentialFile::Read(std::span<std::uint8_t> bytes) const {
    while (!bytes.empty()) {
        const ssize_t got = TEMP_FAILURE_RETRY(read(m_file.Get(), bytes.data(), bytes.size()));
        // The end of the file before the span is full is a failure too, so ReadFile gives nothing
        // for a file that shrank after it was opened.
        if (got <= 0)
            return false;
        bytes = bytes.subspan(got);
    }
    return true;
}

std::optional<Bytes> ReadFile(const fs::path& file) {
    const std::optional<SequentialFile> reader = SequentialFile::Open(file);
    if (!reader)
        return std::nullopt;
    Bytes bytes(reader->Size());
    if (!reader->Read(bytes))
        return std::nullopt;
    return bytes;
}

bool SaveFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    return SaveFileInPieces(file, [bytes](const ByteSink& sink) { return sink(bytes); });
}

bool SaveFileInPieces(const fs::path& file, const std::function<bool(const ByteSink&)>& produce) {
    std::error_code error;
    // Saving through a symbolic link replaces the file it leads to and keeps the link.
    const fs::path target =
        fs::weakly_canonical(fs::absolute(file, error), error);  // follows links
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (error || !target.has_filename()) {
        errno = error ? error.value() : EISDIR;
        return false;
    }
    if (replacing && !MayReplace(target, old)) {
        if (!S_ISREG(old.st_mode))
            errno = EISDIR;
        return false;
    }

    // Made in the target's own folder, because rename cannot cross file systems.
    std::optional<Temporary> temporary = CreateTemporary(target.parent_path());
    if (!temporary)
        return false;
    const Descriptor& out = temporary->file;
    // The rename puts a new file under the old name, so the old permissions are carried over.
    if (replacing)
        fchmod(out.Get(), old.st_mode & ACCESSPERMS);
    // Whatever way the save is left, a temporary that was not renamed goes.
    bool renamed = false;
    // Runs before `temporary` is destroyed, so the lock is still held while the file is removed.
    const ScopeExit removeTemporary{[&] {
        if (renamed)
            return;
        // Removing the file may overwrite errno, which tells the caller why the save failed.
        const int cause = errno;
        RemoveFile(temporary->path);
        errno = cause;
    }};
    const ByteSink write = [&](std::span<const std::uint8_t> bytes) {
        return WriteAll(out, bytes);
    };
    // The data must be on the disk before the name leads to it, or a crash could leave the target
    // incomplete.
    if (!produce(write) || fsync(out.Get()) != 0 ||
        rename(temporary->path.c_str(), target.c_str()) != 0)
        return false;
    renamed = true;
    // Makes the rename itself last through a crash. The new content is already in place, so a
    // failure here does not fail the save.
    if (const Descriptor folder = Open(target.parent_path(), O_RDONLY | O_DIRECTORY))
        fsync(folder.Get());
    return true;
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code error;
    auto entry = fs::recursive_directory_iterator{
        folder, fs::directory_options::skip_permission_denied, error};
    for (; !error && entry != fs::recursive_directory_iterator{}; entry.increment(error)) {
        const fs::path& path = entry->path();
        if (!IsTemporaryName(path.filename().native()) || !entry->is_regular_file(error))
            continue;
        const Descriptor held = Open(path, O_RDONLY | O_NOFOLLOW);
        // A save in progress holds the lock, and LOCK_NB passes it by without waiting. IsSameFile
        // catches a name that was renamed or reused since the opening. The lock is kept until the
        // file is removed, so a save waiting for it then finds its name gone and makes another.
        if (held && flock(held.Get(), LOCK_EX | LOCK_NB) == 0 && IsSameFile(held, path) &&
            RemoveFile(path))
            ++removed;
    }
    return removed;
}

bool AppendFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    const Descriptor out = Open(file, O_WRONLY | O_CREAT | O_APPEND);
    if (!out)
        return false;
    // A failed append is cut back to this length, so that no partial piece stays at the end.
    const off_t oldLength = lseek(out.Get(), 0, SEEK_END);
    if (WriteAll(out, bytes))
        return true;
    // ftruncate may overwrite the errno of the failed write.
    const int cause = errno;
    [[maybe_unused]] const int cut = ftruncate(out.Get(), oldLength);
    errno = cause;
    return false;
}

std::optional<std::vector<std::string>> ReadLines(const fs::path& file, CodePage page) {
    const auto bytes = ReadFile(file);
    if (!bytes)
        return std::nullopt;
    return SplitLines(Decode(AsCharacters(*bytes), page));
}

bool SaveText(const fs::path& file, std::string_view text, CodePage page) {
    return SaveFile(file, AsBytes(FileBytes(text, page)));
}

bool AppendText(const fs::path& file, std::string_view text, CodePage page) {
    return AppendFile(file, AsBytes(FileBytes(text, page)));
}

}  // namespace kep
