/*
 * Gives access by number to the groups of stage positions, checking the number at each call.
 * Changes go through State::Find, which gives null for a bad number, and reads go through
 * State::Read, which then gives an empty group. A group is set up by InitPosObjGroup, then given
 * its type, then filled. It holds room for its limit, of which only the first positions, up to its
 * size, are in use.
 */
#include "engine/core/lists/position_group_facet.h"

#include "engine/core/lists/indexing.h"
#include "engine/core/lists/position_groups.h"
#include "engine/engine.h"
#include "engine/geometry/point.h"

#include <algorithm>
#include <utility>

namespace kep {
namespace {

// Only positions in use are converted, and only their frame coordinates; the machine x and y stay
// as they are. The callback changes the point in place.
void ConvertFrameCoordinates(PositionGroup& group, auto convert) {
    for (CPosObj& position : group.InUse()) {
        CDPoint point{position.m_fFrameX, position.m_fFrameY, position.m_fFrameZ};
        convert(point);
        position.m_fFrameX = static_cast<float>(point.x);
        position.m_fFrameY = static_cast<float>(point.y);
        position.m_fFrameZ = static_cast<float>(point.z);
    }
}

}  // namespace

struct PositionGroupFacet::State {
    PositionGroups groups;

    PositionGroup* Find(int number) { return ElementAt(groups, number); }

    const PositionGroup& Read(int number) const {
        static const PositionGroup kNone;
        const PositionGroup* group = ElementAt(groups, number);
        return group ? *group : kNone;
    }
};

PositionGroupFacet::PositionGroupFacet() = default;

PositionGroups& PositionGroupFacet::GetPositionGroups() {
    return m_state->groups;
}

const PositionGroups& PositionGroupFacet::GetPositionGroups() const {
    return m_state->groups;
}

// A group stays available until it gets a type that is not negative. InitPosObjGroup does not set
// one, so until SetPosObjGroupType is called the same number is returned again.
int PositionGroupFacet::GetAvailablePosObjGroup() const {
    for (int number = 0; number < CountOf(m_state->groups); ++number) {
        if (GetPosObjGroupType(number) < 0)
            return number;
    }
    return -1;
}

// Set the type after this call, not before: clearing a group that has room resets its type and
// index.
bool PositionGroupFacet::InitPosObjGroup(int group, int limit) {
    PositionGroup* found = m_state->Find(group);
    return found && found->Init(limit);
}

void PositionGroupFacet::ClearPosObjGroup(int group) {
    if (PositionGroup* found = m_state->Find(group))
        found->Clear();
}

void PositionGroupFacet::ClearAllPosObjGroup() {
    for (PositionGroup& group : m_state->groups)
        group.Clear();
}

void PositionGroupFacet::AddPosObjGroupItem(int group, const CPosObj& position) {
    if (PositionGroup* found = m_state->Find(group))
        found->Add(position);
}

// Writing beyond the size does not put the position in use. With limit 10 and size 3, index 5 is
// stored, but GetPosObjGroupItem gives null for it until the size is at least 6.
void PositionGroupFacet::ChangePosObjGroupItem(int group, int index, const CPosObj& position) {
    const std::span<CPosObj> room = GetPosObjGroup(group);
    if (CPosObj* stored = ElementAt(room, index))
        stored->CopyFrom(position);
}

void PositionGroupFacet::DeletePosObjGroupItem(int group, int index) {
    if (PositionGroup* found = m_state->Find(group))
        found->Delete(index);
}

std::span<CPosObj> PositionGroupFacet::GetPosObjGroup(int group) {
    PositionGroup* found = m_state->Find(group);
    return found ? found->Room() : std::span<CPosObj>{};
}

CPosObj* PositionGroupFacet::GetPosObjGroupItem(int group, int index) {
    // Taking the first part of a span needs a size no greater than its length. PositionGroup keeps
    // its size within the limit, and for a bad group number both are 0.
    const std::span<CPosObj> inUse = GetPosObjGroup(group).first(GetPosObjGroupSize(group));
    return ElementAt(inUse, index);
}

std::string PositionGroupFacet::GetPosObjGroupName(int group) const {
    return m_state->Read(group).name;
}

void PositionGroupFacet::SetPosObjGroupName(int group, std::string name) {
    if (PositionGroup* found = m_state->Find(group))
        found->name = std::move(name);
}

int PositionGroupFacet::GetPosObjGroupType(int group) const {
    return m_state->Read(group).type;
}

void PositionGroupFacet::SetPosObjGroupType(int group, int type) {
    if (PositionGroup* found = m_state->Find(group))
        found->type = type;
}

int PositionGroupFacet::GetPosObjGroupSize(int group) const {
    return m_state->Read(group).Size();
}

void PositionGroupFacet::SetPosObjGroupSize(int group, int size) {
    if (PositionGroup* found = m_state->Find(group))
        found->SetSize(size);
}

int PositionGroupFacet::GetPosObjGroupLimit(int group) const {
    return m_state->Read(group).Limit();
}

int PositionGroupFacet::GetPosObjGroupIndex(int group) const {
    return m_state->Read(group).index;
}

// The index is stored without a check against the size, so GetPosObjGroupItem may give null for
// it.
void PositionGroupFacet::SetPosObjGroupIndex(int group, int index) {
    if (PositionGroup* found = m_state->Find(group))
        found->index = index;
}

int PositionGroupFacet::GetPosObjGroupTotalSize() const {
    int total = 0;
    for (const PositionGroup& group : m_state->groups)
        total += group.Size();
    return total;
}

// With one group holding (1, 2) and (4, 6) and another holding only (50, 50), the extent is x 1 to
// 4 and y 2 to 6.
PositionExtent PositionGroupFacet::GetPosObjMinMax() const {
    PositionExtent extent;
    for (const PositionGroup& group : m_state->groups) {
        if (group.Size() < 2)
            continue;
        for (const CPosObj& position : group.InUse()) {
            extent.xMin = std::min(extent.xMin, position.x);
            extent.xMax = std::max(extent.xMax, position.x);
            extent.yMin = std::min(extent.yMin, position.y);
            extent.yMax = std::max(extent.yMax, position.y);
        }
    }
    return extent;
}

// The frame is looked up once, so the whole group is converted by the same one. Nothing here marks
// a group as converted: a second call converts it again, and the way back needs a line where the
// same frame is in force.
void PositionGroupFacet::FramePosObjGroup(int group, int line) {
    const int frame = Engine().FindFrame(line);
    if (PositionGroup* found = m_state->Find(group))
        ConvertFrameCoordinates(*found, [&](CDPoint& point) { Engine().GetFrame(point, frame); });
}

void PositionGroupFacet::ReverseFramePosObjGroup(int group, int line) {
    const int frame = Engine().FindFrame(line);
    if (PositionGroup* found = m_state->Find(group))
        ConvertFrameCoordinates(*found,
                                [&](CDPoint& point) { Engine().GetReverseFrame(point, frame); });
}

}  // namespace kep
