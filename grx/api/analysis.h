/* Autofocus, focus stacking, and bringing an image into register with a reference. */
#pragma once

#include "grx/api/types.h"

GRX_DECLARE_TOOL(AutoFocus);

enum GRX_FOCUS_DIRECTION { GRX_PEAK_ABOVE = 1, GRX_PEAK_BELOW = 2 };

GRX_API int GRX_AutoFocusSetGrayscaleVar(GRX_IMAGE* image, int channel);
GRX_API int GRX_AutoFocusGetGrayscaleVar(GRX_IMAGE* image);
GRX_API int GRX_AutoFocusSetParams(GRX_IMAGE* image, int gradientOperator);
GRX_API int GRX_AutoFocusGetParams(GRX_IMAGE* image, int* gradientOperator);
/* The sharpness: the sum of the gradient over the region of interest. */
GRX_API float GRX_AutoFocusComputeMetric(GRX_IMAGE* image, int* error);
/* From the sharpness m at three rising positions z: the position of the peak when it lies among
 * them, which leaves `direction` as it is, or else the direction in which to look. */
GRX_API int GRX_AutoFocus(GRX_IMAGE* image, float z1, float m1, float z2, float m2, float z3,
                          float m3, int* direction, float* peak);

/* Up to 1000 pictures of one scene, focused at different heights. */
typedef struct GRX_PERFECTFOCUS GRX_PERFECTFOCUS;

enum GRX_STACKING {
    GRX_SHARPEST = 1,
    GRX_WEIGHTED = 2,
    GRX_WEIGHTED_SQUARED = 3,
    GRX_SHARPEST_AROUND = 4
};

GRX_API GRX_PERFECTFOCUS* GRX_PerfectFocusCreateStructure(int width, int height, int* error);
GRX_API int GRX_PerfectFocusDestroyStructure(GRX_PERFECTFOCUS* stack);
/* Always -1; the error tells. */
GRX_API int GRX_PerfectFocusLoadComponentImage(GRX_PERFECTFOCUS* stack, GRX_IMAGE* image,
                                               int* error);
GRX_API int GRX_PerfectFocusUnLoadComponentImage(GRX_PERFECTFOCUS* stack, int position);
GRX_API int GRX_PerfectFocusUnLoadAllComponentImages(GRX_PERFECTFOCUS* stack);
GRX_API int GRX_PerfectFocusGetNumberOfComponentImages(GRX_PERFECTFOCUS* stack, int* error);
GRX_API GRX_IMAGE* GRX_PerfectFocusGetComponentImage(GRX_PERFECTFOCUS* stack, int position,
                                                     int* error);
GRX_API int GRX_PerfectFocusSetAlgorithm(GRX_PERFECTFOCUS* stack, int algorithm);
GRX_API int GRX_PerfectFocusGetAlgorithm(GRX_PERFECTFOCUS* stack, int* error);
GRX_API GRX_IMAGE* GRX_PerfectFocusGetFullyFocusedImage(GRX_PERFECTFOCUS* stack, int channel,
                                                        int gradientOperator, int* error);

GRX_DECLARE_TOOL(RTAlignment);

/* Two points of the reference, each followed by where it lies in `image`; y from the bottom. */
GRX_API int GRX_RTAlignmentComputeTransformationCoefficients(GRX_IMAGE* image, float x1, float y1,
                                                             float sourceX1, float sourceY1,
                                                             float x2, float y2, float sourceX2,
                                                             float sourceY2);
GRX_API int GRX_RTAlignmentApplyTransformation(GRX_IMAGE* destination, GRX_IMAGE* source, int fill,
                                               GRX_COLORREF fillColor, int interpolate);
