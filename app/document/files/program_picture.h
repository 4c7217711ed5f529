// The comment and the small picture by which a program is recognised in the Load dialog.
#pragma once

namespace kep {

class CKEDoc;

/// Asks the operator for both. False when the picture stays as it was.
bool SetProgramPicture(CKEDoc& doc);

}  // namespace kep
