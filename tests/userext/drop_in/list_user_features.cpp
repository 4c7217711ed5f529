// Prints the user features that the engine offers, each with the x that it gives for three points.
#include "engine/engine.h"
#include "userext/user_functions.h"

#include <fmt/format.h>

int main() {
    using namespace kep;
    const CEngine engine;
    const UserInput points[] = {UserPointList{{1, 0, 0}, {2, 0, 0}, {9, 0, 0}}};
    for (int item = 0; item < engine.GetUserCount(UserGroup::Features); ++item) {
        CPara para;
        CData result;
        DoUserFeature(item, para, UserInputMode::PointLists, points, result);
        fmt::print("{} = {}\n", engine.GetUserNameA(UserGroup::Features, item), result.value[0]);
    }
}
