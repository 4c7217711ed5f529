// The result format sheet: where results go, and how each output lays them out.
#pragma once

namespace kep {

class CKEDoc;

/// Stores and saves the formats only after OK.
void EditResultFormat(CKEDoc& doc);

}  // namespace kep
