/* GRX: image buffers, drawing and image analysis behind a plain C interface.
 *
 * Call GRX_Initialize first. A function returns a GRX_ERROR code, 0 for success; one whose result
 * is a value writes the code through its last argument. The caller owns every image, array and
 * record that it is handed, and gives it back to the matching Destroy function. Different images
 * may be used on different threads. */
#pragma once

#include "grx/api/acquisition.h"
#include "grx/api/analysis.h"
#include "grx/api/blobs.h"
#include "grx/api/characters.h"
#include "grx/api/drawing.h"
#include "grx/api/images.h"
#include "grx/api/measurement.h"
#include "grx/api/numerics.h"
#include "grx/api/patterns.h"
