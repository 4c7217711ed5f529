// Running one program over a matrix of panels, strips and parts.
#pragma once

#include "engine/core/facet.h"

#include <optional>
#include <string>

namespace kep {

class RunMatrixFacet : public Facet<RunMatrixFacet> {
public:
    bool InitRunMatrix();
    bool InitRepeatRunMatrix();

    // The initial run, in which the operator shows the machine where the matrix lies
    bool IfRunMatrixInitRunDone() const;
    void RunMatrixInitRunStep();
    bool IfRunMatrixInitRunStepDone();
    void NextRunMatrixInitRunStep();

    void DoRunMatrixAlignment();
    /// Put the base frame on a selected part; false when there is none left.
    bool FirstRunMatrixPart();
    bool NextRunMatrixPart();
    bool EndRunMatrix();

    /// The name of the part that the run is at; nothing outside a matrix run or between parts.
    std::optional<std::string> GetActiveRunMatrixPart() const;

    bool IfRunMatrixRepeat() const;
    /// Below 0: without end.
    int GetRunMatrixRepeat() const;
};

}  // namespace kep
