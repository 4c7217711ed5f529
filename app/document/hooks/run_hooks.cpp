// Runs that a text program or a peer asks for. They start as the operator's Run command does.
#include <algorithm>

#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "platform/text/numbers.h"

namespace kep {

bool CAppEngine::Run(int) {
    bool started = false;
    OnDocument([&](CKEDoc& doc) {
        SetActiveSection(kNoLine);
        started = doc.PrepareRun(RunType::Production);
    });
    return started;
}

bool CAppEngine::Run(std::string_view section) {
    bool started = false;
    OnDocument([&](CKEDoc& doc) {
        FindAllSections();
        const int count = GetSectionArraySize();
        if (count > 0)
            SetActiveSection(GetSection(std::clamp(ToInt(section), 1, count) - 1));
        else
            SetActiveSection(kNoLine);
        started = doc.PrepareRun(RunType::Production);
    });
    return started;
}

}  // namespace kep
