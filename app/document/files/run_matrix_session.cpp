// The larger models keep the run matrix from one session to the next, in the program's own
// folder; the matrices saved by name stay with the part programs.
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

}  // namespace

/// Without the file the matrix stays empty.
void OpenRunMatrix(CKEDoc& doc) {
    doc.Engine().OpenRunMatrix(
        MoveIntoSettings(Installation::Current().ProgramFolder(), kSessionMatrix));
}

bool SaveRunMatrix(CKEDoc& doc) {
    return doc.Engine().SaveRunMatrix(SessionMatrixFile());
}

}  // namespace kep
