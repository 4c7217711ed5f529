// The Read Barcode step, whose code a scanner types into a plain input dialog.
#pragma once

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// While a program runs: asks for the code under the step's title. Otherwise: asks for the title,
/// then for a first code under it. A Cancel keeps the code the step had.
bool SetupBarcodeStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
