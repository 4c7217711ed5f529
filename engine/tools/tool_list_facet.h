// Lists that are made from the tools: copies of the program's tools, for editing many at once, and
// the results that the ball tools collect.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

class CResult;
class CTool;
enum class ToolType : std::uint16_t;

class ToolListFacet : public Facet<ToolListFacet> {
public:
    ToolListFacet();

    /// Both add to the lists a copy of each step's tool, under the step's name. A tool that another
    /// step holds inside is named after that step and its place among the sources: "Line1(2)".
    void ListAllTools();
    void ListSelectedTools();
    /// There is a list for each type. Its copies stay in place until more are listed.
    std::span<CTool> GetListTools(ToolType type);
    int GetListToolCount(ToolType type);
    /// Null outside the list.
    CTool* GetListTool(ToolType type, int index);
    /// Stores every copy over the tool that it was made from.
    void UpdateListTool();
    void ClearListTools();

    /// Gives the result's index. It stays in place until the array is cleared.
    int AddPointArray(CResult result);
    int GetPointArraySize() const;
    /// Null outside the array.
    CResult* GetPointArray(int index);
    void ClearPointArray();
    /// The array cannot be searched: both answer with its first index.
    int FindPointArrayByPos(double, double) const { return 0; }
    int FindPointArrayByName(std::string_view) const { return 0; }

private:
    void ListToolsOfLine(int line);

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
