// The larger models keep the run matrix from one session to the next, in the program's own
// folder; the matrices saved by name stay with the part programs.
#include <system_error>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

constexpr const char* kSessionMatrix = "matrix.pst";

std::filesystem::path SessionMatrixFile() {
    return Installation::Current().SettingsFolder() / kSessionMatrix;
}

/// Earlier versions kept the file beside the part programs; it moves once, where none is yet.
/// The file to read: the earlier one where it could not be moved.
std::filesystem::path MoveEarlierMatrix() {
    const std::filesystem::path earlier = Installation::Current().ProgramFolder() / kSessionMatrix;
    if (FileExists(SessionMatrixFile()) || !FileExists(earlier))
        return SessionMatrixFile();
    std::error_code failed;
    std::filesystem::rename(earlier, SessionMatrixFile(), failed);
    return failed ? earlier : SessionMatrixFile();
}

}  // namespace

/// Without the file the matrix stays empty.
void OpenRunMatrix(CKEDoc& doc) {
    doc.Engine().OpenRunMatrix(MoveEarlierMatrix());
}

bool SaveRunMatrix(CKEDoc& doc) {
    return doc.Engine().SaveRunMatrix(SessionMatrixFile());
}

}  // namespace kep
