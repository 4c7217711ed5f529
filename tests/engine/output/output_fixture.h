// An engine with a result folder, whose links only note what they are given.
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item_array.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {

using Lines = std::vector<std::string>;

// Overrides the engine's link calls so that nothing leaves the process: each send answers true and
// its text lands in poked, printed or serial. A test steers the engine through connected, portOpen
// and moveType, then reads those three records.
class LinkedEngine : public CEngine {
public:
    using CEngine::DDEPoke;

    bool IfDDEConnected(Conversation link) override { return connected.contains(link); }
    // Forwards the item and data held in the conversation's own settings, so both forms of the
    // call end in the same record.
    bool DDEPoke(Conversation link) override {
        return DDEPoke(link, GetDDEConv(link).item, GetDDEConv(link).data);
    }
    // Empty data still reports success but leaves no entry. Item "R1C1" with data "2.5" is noted
    // as "R1C1=2.5".
    bool DDEPoke(Conversation, std::string_view item, std::string_view data) override {
        if (!data.empty())
            poked.push_back(fmt::format("{}={}", item, data));
        return true;
    }
    // Notes the result's name alone, in the same list as the pokes, so the order between the two
    // kinds of output can be checked.
    bool OutDDEStep(bool, const CResult& result) override {
        poked.push_back(result.m_strName);
        return true;
    }
    bool IfComPortOpened() override { return portOpen; }
    // Texts are joined without a separator, so a sender's own line ends are the only breaks in
    // serial.
    bool SendComString(std::string_view text) override {
        serial += text;
        return true;
    }
    bool PrintList(std::span<const std::string> lines) override {
        printed.insert(printed.end(), lines.begin(), lines.end());
        return true;
    }
    MoveType GetMoveType() const override { return moveType; }

    std::set<Conversation> connected;
    bool portOpen = false;
    MoveType moveType = MoveType::Motorised;

    Lines poked;
    Lines printed;
    std::string serial;
};

class OutputFixture : public testing::Test {
protected:
    static constexpr int kTextFile = 0x100;
    static constexpr int kWorksheetFile = 0x101;

    // Starts each test from one plain layout: name, title and actual value, parted by commas,
    // without padding, header or title line. With three digits a passing result "A" titled "D"
    // reads "A,D,1.000".
    OutputFixture() {
        engine.SetPath(installation / "Settings");
        engine.SetSystem(500);
        engine.SetRunCounter(1);
        control.axes = 2;
        control.displayDigits = 3;
        for (CFormat* format : {&fileFormat, &printFormat, &sheetFormat}) {
            format->m_arrOutput = {OutputColumn::Name, OutputColumn::Type, OutputColumn::Actual};
            format->m_arrHeader.clear();
            format->m_wDelimiter = Delimiter::Comma;
            format->m_wFixedLength = 0;
            format->m_wItemTitle = 0;
        }
    }

    /// Judged, with 0.01 either way.
    CResult Measured(std::string name, std::string title, double actual, double nominal,
                     ResultUnit unit = ResultUnit::Length) const {
        // The verdict is reached here from the tolerances of 0.01. A test that changes a tolerance
        // afterwards must call CalTolerance again if it needs the verdict to follow.
        CResult result{ResultType::PlusMinus, unit, 0, actual, nominal, 0.01, 0.01};
        result.m_strName = std::move(name);
        result.m_strTitle = std::move(title);
        engine.CalTolerance(result);
        return result;
    }

    /// Files a diameter whose nominal is 1.
    int Add(std::string name, double actual = 1) {
        // An actual of 2 is far outside 1 ± 0.01 and makes a failure; the default passes.
        return engine.AddResult(Measured(std::move(name), "D", actual, 1));
    }

    void AddFeature(std::string name, KindMask kinds, double x, double y, double size = 0) {
        CItem item;
        item.m_strName = std::move(name);
        item.Set(kinds);
        // The second value is twice the first, so a listing that mixes them up shows: size 0.5
        // gives 0.5 and 1.
        item.m_dPoint = {x, y, 0.25};
        item.m_dValue = {size, 2 * size};
        engine.GetProgramItems().AddItem(std::move(item));
    }

    Lines ResultNames() {
        Lines names;
        for (int i = 0; i < engine.GetResultTotal(); ++i)
            names.push_back(engine.GetResult(i)->m_strName);
        return names;
    }

    /// The bytes of a file in the result folder, with NOW for each date and time.
    std::string Written(const std::string& name) const {
        // Matches only a date and time joined by a comma and a space; a stamp laid out otherwise
        // stays as written.
        static const std::regex kStamp{R"(\d\d?/\d\d?/\d{4}, \d\d:\d\d:\d\d)"};
        return std::regex_replace(installation.Read("Result/" + name), kStamp, "NOW");
    }

    // The order of these members matters: the engine is built after the installation, clock and
    // desktop and destroyed before them, and the references below bind to parts of an engine that
    // already exists.
    TempInstallation installation;
    VirtualClock clock;
    ScriptedDesktop desktop;
    LinkedEngine engine;
    CONTROL_STRUCT& control = engine.GetControl();
    CFormat& fileFormat = engine.GetFormat(FormatTarget::File);
    CFormat& printFormat = engine.GetFormat(FormatTarget::Print);
    CFormat& sheetFormat = engine.GetFormat(FormatTarget::Dde);
};

}  // namespace kep
