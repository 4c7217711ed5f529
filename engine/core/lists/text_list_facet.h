// Lines of text that one command fills in and another reads. Their users empty them; a position
// outside a list reads as an empty line.
#pragma once

#include "engine/core/facet.h"

#include <string>

namespace kep {

class TextListFacet : public Facet<TextListFacet> {
public:
    TextListFacet();

    /// A step's description of its set-up.
    void AddSetupString(std::string text);
    /// A position beyond the end is reached with empty lines.
    void InsertSetupString(int index, std::string text);
    void ChangeSetupString(int index, std::string text);
    void ClearSetupArray();
    int GetSetupArraySize() const;
    std::string GetSetupString(int index) const;

    /// What has been taught so far for the present step.
    void AddTeachString(std::string text);
    void ClearTeachArray();
    int GetTeachArraySize() const;
    std::string GetTeachString(int index) const;

    /// Results on their way to the clipboard.
    void AddClipboardString(std::string text);
    void ClearClipboardArray();
    int GetClipboardArraySize() const;
    std::string GetClipboardString(int index) const;

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
