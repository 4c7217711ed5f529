// What a user extension library (libKEUser7.so) exports, apart from its image tools (user_tool.h).
// Replacing the library with another that defines the same functions changes the user functions
// that kep offers; nothing is relinked.
//
// Every family follows the same conventions. `item` counts from 0, and an item that does not exist
// has no name, no input kinds and no set-up.
//
//   ...Count     The number of items that the engine offers.
//   ...Name      The buffer form writes the name, zero-terminated and cut to fit; for a missing
//                item it leaves the buffer alone.
//   ...KindIn    Appends the kind bits that an input may carry and returns the new size of `kinds`.
//   ...LimitIn   The number of inputs needed, or kAnyInputCount.
//   If...Setup   Whether the item has a set-up of its own.
//   Setup...     Lets the operator edit the parameters; true keeps the changes.
//   Do...        Runs the item; the engine reads the result only after true.
//
// The caller owns all that it passes, and the library keeps no reference to it. Calls come from one
// thread at a time, and nothing may be thrown.
#pragma once

#include "userext/user_records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kep {

// As an input limit: any number, but at least one.
inline constexpr int kAnyInputCount = -1;

// The size of the engine's name buffers, terminator included.
inline constexpr std::size_t kUserNameSize = 104;

// Called once when the engine starts, and once when it stops.
bool StartUserFunctions();
bool TerminateUserFunctions();

// Features: geometry computed from picked steps.
int UserFeatureCount();
std::string UserFeatureName(int item);
void UserFeatureName(int item, std::span<char> buffer);
int UserFeatureKindIn(int item, std::vector<std::uint16_t>& kinds);
int UserFeatureLimitIn(int item);
bool IfUserFeatureSetup(int item);
bool SetupUserFeature(int item, CPara& para);
bool DoUserFeature(int item, CPara& para, UserInputMode mode, std::span<const UserInput> inputs,
                   CData& result);

// Measurements: one value computed from the measured values of picked steps.
int UserMeasureCount();
std::string UserMeasureName(int item);
void UserMeasureName(int item, std::span<char> buffer);
int UserMeasureKindIn(int item, std::vector<std::uint16_t>& kinds);
int UserMeasureLimitIn(int item);
bool IfUserMeasureSetup(int item);
bool SetupUserMeasure(int item, CPara& para);
bool DoUserMeasure(int item, CPara& para, std::span<const double> inputs, CData& result);

// Commands fetched from other equipment.
int UserGetCommandCount();
std::string UserGetCommandName(int item);
void UserGetCommandName(int item, std::span<char> buffer);
int UserGetCommandKindIn(int item, std::vector<std::uint16_t>& kinds);
int UserGetCommandLimitIn(int item);
bool IfUserGetCommandSetup(int item);
bool SetupUserGetCommand(int item, CPara& para);
bool DoUserGetCommand(int item, CPara& para, CData& result);

// Commands sent to other equipment.
int UserSendCommandCount();
std::string UserSendCommandName(int item);
void UserSendCommandName(int item, std::span<char> buffer);
int UserSendCommandKindIn(int item, std::vector<std::uint16_t>& kinds);
int UserSendCommandLimitIn(int item);
bool IfUserSendCommandSetup(int item);
bool SetupUserSendCommand(int item, CPara& para);
bool DoUserSendCommand(int item, CPara& para, CData& result);

// Outputs. The engine passes an empty list.
int UserOutputCount();
std::string UserOutputName(int item);
void UserOutputName(int item, std::span<char> buffer);
bool IfUserOutputSetup(int item);
bool SetupUserOutput(int item, CPara& para);
bool DoUserOutput(int item, CPara& para, std::span<const COutput> outputs);

// Laser functions: a result computed from scanned lines.
int UserLaserCount();
std::string UserLaserName(int item);
void UserLaserName(int item, std::span<char> buffer);
bool IfUserLaserSetup(int item);
bool SetupUserLaser(int item, CPara& para);
bool DoUserLaser(int item, CPara& para, std::span<const UserPointList> lines, CData& result);

}  // namespace kep
