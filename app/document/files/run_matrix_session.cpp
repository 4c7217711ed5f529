// The larger models keep the run matrix from one session to the next, beside the programs.
#include "app/document/document.h"
#include "app/document/session_files.h"
#include "engine/engine.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

std::filesystem::path SessionMatrixFile() {
    return Installation::Current().ProgramFolder() / "matrix.pst";
}

}  // namespace

/// Without the file the matrix stays empty.
void OpenRunMatrix(CKEDoc& doc) {
    doc.Engine().OpenRunMatrix(SessionMatrixFile());
}

bool SaveRunMatrix(CKEDoc& doc) {
    return doc.Engine().SaveRunMatrix(SessionMatrixFile());
}

}  // namespace kep
