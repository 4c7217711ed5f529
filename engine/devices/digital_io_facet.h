// The engine's digital input and output lines. Models below 100 have them on a parallel I/O card;
// all others on the motion controller.
#pragma once

#include "engine/core/facet.h"

namespace kep {

class CDigitalIO;
struct CPort;

class DigitalIOFacet : public Facet<DigitalIOFacet> {
public:
    DigitalIOFacet();

    /// The card, whichever source the lines come from.
    CDigitalIO& GetDigitalIO();
    bool IfDigitalIOEnabled() const;
    int GetIOInputCount() const;
    int GetIOOutputCount() const;
    /// A controller's line is one object, renamed by every call. Null where there is no line.
    CPort* GetIOInput(int n);
    CPort* GetIOOutput(int n);
    int ReadIOInput(int n);
    void WriteIOOutput(int n, int value);

private:
    bool UsesCard() const;

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
