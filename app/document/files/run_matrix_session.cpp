// The larger models keep the run matrix from one session to the next, in the program's own
// folder; the matrices saved by name stay with the part programs.
#include "app/document/document.h"
#include "app/document/session_files.h"
#include "engine/core/damaged_file.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

constexpr const char* kSessionMatrix = "matrix.pst";

std::filesystem::path SessionMatrixFile() {
    return Installation::Current().SettingsFolder() / kSessionMatrix;
}

}  // namespace

/// Without the file the matrix stays empty. The close saves the matrix over its file, so one that
/// cannot be read is kept aside first.
void OpenRunMatrix(CKEDoc& doc) {
    const std::filesystem::path file =
        MoveIntoSettings(Installation::Current().ProgramFolder(), kSessionMatrix);
    KeepUnreadFileAside(file, doc.Engine().OpenRunMatrix(file), "it is not a whole run matrix",
                        "The run matrix starts empty.");
}

bool SaveRunMatrix(CKEDoc& doc) {
    return doc.Engine().SaveRunMatrix(SessionMatrixFile());
}

}  // namespace kep
