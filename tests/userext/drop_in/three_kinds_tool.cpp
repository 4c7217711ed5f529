// An image tool whose drawing holds one record of each kind, 0, 1 and 2, each a level line 100
// pixels long, 20 pixels apart, from the tool's position down. It has no handles and always finds
// its result where it stands.
#include "platform/drawing/rect.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

constexpr int kRecords = 3;
constexpr int kLength = 100;
constexpr int kSpacing = 20;

Point& TheAnchor() {
    static Point anchor;
    return anchor;
}

}  // namespace

int UserToolCount() {
    return 1;
}

std::string UserToolName(int) {
    return "Three Kinds";
}

void UserToolInit(int, const USERTOOL_STRUCT& placement) {
    TheAnchor() = {placement.x1, placement.y1};
}

int UserToolDrawCount(int) {
    return kRecords;
}

void UserToolDraw(int, int index, USERTOOL_STRUCT& element) {
    const Point start = TheAnchor() + Point{0, kSpacing * index};
    element.type = index;
    element.x1 = start.x;
    element.y1 = start.y;
    element.x2 = start.x + kLength;
    element.y2 = start.y;
}

void UserToolDrawDC(Canvas&) {}

int UserToolMoveCount(int) {
    return 0;
}

int UserToolMoveType(int, int) {
    return 0;
}

void UserToolMovePos(int, int, int&, int&) {}

void UserToolMoveSize(int, int, int, USERTOOL_STRUCT&, int, int) {}

void UserToolImage(const std::uint8_t*, int, int, int) {}

bool UserToolProcess(int, USERTOOL_STRUCT&) {
    return true;
}

int UserToolProcessType(int) {
    return 0;
}

int UserToolResultCount(int) {
    return 0;
}

std::string UserToolResultName(int, int) {
    return {};
}

double UserToolResult(int, int) {
    return 0.0;
}

bool UserToolResultShow(int, int) {
    return false;
}

int UserToolResultType(int) {
    return 0;
}

void UserToolClear() {}

}  // namespace kep
