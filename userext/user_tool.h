// The image tools that a user extension library exports. The engine drives them through its
// crosshair tool, always as tool 0. Unlike the other families they keep state between calls: the
// last frame, drawing and result. Coordinates are frame pixels.
#pragma once

#include "userext/user_records.h"

#include <cstdint>
#include <string>

namespace kep {

class Canvas;

int UserToolCount();
std::string UserToolName(int tool);

// Builds the tool's drawing for a placement; UserToolDraw then hands it out element by element.
void UserToolInit(int tool, const USERTOOL_STRUCT& placement);
int UserToolDrawCount(int tool);
void UserToolDraw(int tool, int index, USERTOOL_STRUCT& element);

// Lets the library paint what it likes over the image view, such as the edge points found.
void UserToolDrawDC(Canvas& canvas);

// The handles by which the operator sizes the tool. UserToolMoveSize drags the handle of a move
// type, as UserToolMoveType gave it, to (x, y); the engine passes 0 for `reserved`.
int UserToolMoveCount(int tool);
int UserToolMoveType(int tool, int handle);
void UserToolMovePos(int tool, int handle, int& x, int& y);
void UserToolMoveSize(int tool, int reserved, int moveType, USERTOOL_STRUCT& placement, int x,
                      int y);

// Lends the frame for the UserToolProcess that follows: unpadded rows of 8 or 24 bits a pixel.
void UserToolImage(const std::uint8_t* pixels, int width, int height, int bitsPerPixel);

// Measures, and on success moves the placement onto what was found.
bool UserToolProcess(int tool, USERTOOL_STRUCT& placement);
int UserToolProcessType(int tool);

// The results of the last measurement. Lengths are in pixels.
int UserToolResultCount(int tool);
std::string UserToolResultName(int tool, int result);
double UserToolResult(int tool, int result);
bool UserToolResultShow(int tool, int result);
int UserToolResultType(int tool);

// Called when the engine stops, to release whatever the tools hold.
void UserToolClear();

}  // namespace kep
