// The engine's digital input and output lines: their names, an input read and an output set by
// hand. Reading and writing act at once; the names reach the engine only on OK.
#pragma once

#include <string>
#include <vector>

#include "app/setup/system/setup_page.h"

namespace kep {

class CSysPIOPage : public CSetupPage {
public:
    explicit CSysPIOPage(const SetupContext& context);

    void Load(const SetupContext& context) override;
    void Store(SetupContext& context) const override;

    int m_inputChannel = 0;
    std::string m_inputName;
    int m_inputState = 0;
    int m_outputChannel = 0;
    std::string m_outputName;
    int m_outputLevel = 0;  ///< 0 low, 1 high
    /// Working copies of the lines' names, in channel order.
    std::vector<std::string> m_inputNames, m_outputNames;

private:
    void ShowInput();
    void ShowOutput();
    void ReadInput();
    void PaintLamp(Canvas& canvas) const;

    CEngine& m_engine;
    /// The channels whose names the edits show.
    int m_shownInput = -1;
    int m_shownOutput = -1;
};

}  // namespace kep
