// Hands the calibration that the settings hold to the engine and the stage.
#pragma once

#include "app/document/document_facet.h"

namespace kep {

class MachineSetupFacet : public DocumentFacet<MachineSetupFacet> {
public:
    /// Copies the lens table into the engine, and selects the current lens there.
    void ApplyLensSettings();
    void ApplyAxisRatios();
    /// Gives the engine the pixel sizes of the current entry of the lens table.
    void UseCurrentLens();

protected:
    void SetUpMachine();
    void OfferToParkZ();
};

}  // namespace kep
