// The ten groups of stage positions that Group steps visit one after another. A group number
// outside 0 to 9 reads as a free, empty group and changes nothing.
#pragma once

#include "engine/core/facet.h"

#include <span>
#include <string>

namespace kep {

class CPosObj;
class PositionGroups;

/// The machine x and y extent of positions. Without any, the minimums exceed the maximums.
struct PositionExtent {
    float xMin = 1000;
    float xMax = -1000;
    float yMin = 1000;
    float yMax = -1000;
};

class PositionGroupFacet : public Facet<PositionGroupFacet> {
public:
    PositionGroupFacet();

    PositionGroups& GetPositionGroups();
    const PositionGroups& GetPositionGroups() const;

    /// The lowest group without a type, or -1 when all are taken.
    int GetAvailablePosObjGroup() const;
    /// Clears the group and makes room for `limit` positions; false for an absurd limit.
    bool InitPosObjGroup(int group, int limit);
    /// Frees a group that has room for positions, keeping its name; leaves any other as it is.
    void ClearPosObjGroup(int group);
    void ClearAllPosObjGroup();

    /// A full group takes no more. The position's name is not copied.
    void AddPosObjGroupItem(int group, const CPosObj& position);
    /// `index` may lie beyond the size, up to the limit.
    void ChangePosObjGroupItem(int group, int index, const CPosObj& position);
    void DeletePosObjGroupItem(int group, int index);

    /// All `limit` positions, of which the first `size` are in use.
    std::span<CPosObj> GetPosObjGroup(int group);
    /// Null unless the position is in use.
    CPosObj* GetPosObjGroupItem(int group, int index);

    std::string GetPosObjGroupName(int group) const;
    void SetPosObjGroupName(int group, std::string name);
    /// Negative while the group is free.
    int GetPosObjGroupType(int group) const;
    void SetPosObjGroupType(int group, int type);
    int GetPosObjGroupSize(int group) const;
    /// The size is held between 0 and the limit.
    void SetPosObjGroupSize(int group, int size);
    int GetPosObjGroupLimit(int group) const;
    /// The position that the Group step visits now.
    int GetPosObjGroupIndex(int group) const;
    void SetPosObjGroupIndex(int group, int index);

    int GetPosObjGroupTotalSize() const;
    /// Over the groups of two or more positions.
    PositionExtent GetPosObjMinMax() const;

    /// Carry the positions' frame coordinates into, and back out of, the frame in force at a line.
    void FramePosObjGroup(int group, int line);
    void ReverseFramePosObjGroup(int group, int line);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
