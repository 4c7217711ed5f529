/* Finding a pattern in an image: by normalised grey-scale correlation (NGC), which lists every
 * position that fits, or by its edges (FB), which finds the best one at any rotation. */
#pragma once

#include "grx/api/types.h"

GRX_DECLARE_TOOL(PatternMatchingNGC);

GRX_API int GRX_PatternMatchingNGCSetGrayscaleVar(GRX_IMAGE* image, int channel);
GRX_API int GRX_PatternMatchingNGCGetGrayscaleVar(GRX_IMAGE* image);
/* Only every `step`th row and column of the pattern is compared. */
GRX_API int GRX_PatternMatchingNGCSetCalculationParams(GRX_IMAGE* image, int step);
GRX_API int GRX_PatternMatchingNGCGetCalculationParams(GRX_IMAGE* image, int* step);
GRX_API int GRX_PatternMatchingNGCSetMatchThreshold(GRX_IMAGE* image, float threshold);
GRX_API float GRX_PatternMatchingNGCGetMatchThreshold(GRX_IMAGE* image, int* error);
GRX_API int GRX_PatternMatchingNGCLoadPattern(GRX_IMAGE* image, GRX_IMAGE* pattern);
/* Again whenever the pixels or the region have changed. */
GRX_API int GRX_PatternMatchingNGCPrepareAnalysis(GRX_IMAGE* image);
GRX_API int GRX_PatternMatchingNGCCarryOutAnalysis(GRX_IMAGE* image);
GRX_API int GRX_PatternMatchingNGCGetNumMatches(GRX_IMAGE* image, int* error);
GRX_API int GRX_PatternMatchingNGCGetHighestScoreMatchNumber(GRX_IMAGE* image, int* error);
/* The corner of the window with the least x and y. */
GRX_API GRX_POINT GRX_PatternMatchingNGCGetMatchCoords(GRX_IMAGE* image, int n, int* error);
/* 0 to 1; the pattern's negative scores 1 too. */
GRX_API float GRX_PatternMatchingNGCGetMatchScore(GRX_IMAGE* image, int n, int* error);
GRX_API int GRX_PatternMatchingNGCDrawMatchOutline(GRX_IMAGE* image, int n);
GRX_API int GRX_PatternMatchingNGCDrawMatchOutlineIndirect(GRX_IMAGE* source,
                                                           GRX_IMAGE* destination, int n, int copy);

typedef struct GRX_FB_MATCH {
    float x, y;  /* of the reference point, y from the bottom */
    float angle; /* radians, counter-clockwise */
    float score; /* its votes over the mean of all positions */
    float correlation;
} GRX_FB_MATCH;

typedef struct GRX_FB_PARAMS {
    float edgeFraction; /* of the strongest gradient, from which on a pixel is an edge */
    int edgePointStep;  /* every so many edge pixels one votes */
    int gradientOperator;
    int directionSpread; /* degrees by which an edge's direction may differ from the pattern's */
    int directionMode;   /* 1: dark and bright may have changed places */
} GRX_FB_PARAMS;

GRX_DECLARE_TOOL(FBPatternMatching);

/* Settings first, then LoadPattern, PrepareAnalysis, and CarryOutAnalysis as often as wanted. */
GRX_API int GRX_FBPatternMatchingSetGrayscaleVar(GRX_IMAGE* image, int channel);
GRX_API int GRX_FBPatternMatchingGetGrayscaleVar(GRX_IMAGE* image);
GRX_API int GRX_FBPatternMatchingSetAngularResolution(GRX_IMAGE* image, float degrees);
GRX_API float GRX_FBPatternMatchingGetAngularResolution(GRX_IMAGE* image, int* error);
GRX_API int GRX_FBPatternMatchingSetAngularSearchRange(GRX_IMAGE* image, float startDegrees,
                                                       float endDegrees);
GRX_API int GRX_FBPatternMatchingGetAngularSearchRange(GRX_IMAGE* image, GRX_FLOAT_PAIR* range);
GRX_API int GRX_FBPatternMatchingSetCalculationParams(GRX_IMAGE* image, float edgeFraction,
                                                      int edgePointStep, int gradientOperator,
                                                      int directionSpread, int directionMode);
GRX_API int GRX_FBPatternMatchingGetCalculationParams(GRX_IMAGE* image, GRX_FB_PARAMS* params);
GRX_API int GRX_FBPatternMatchingLoadPattern(GRX_IMAGE* image, GRX_IMAGE* pattern, float referenceX,
                                             float referenceY);
GRX_API int GRX_FBPatternMatchingPrepareAnalysis(GRX_IMAGE* image);
/* There is always a best position: its correlation tells whether the pattern is there. */
GRX_API GRX_FB_MATCH GRX_FBPatternMatchingCarryOutAnalysis(GRX_IMAGE* image, int* error);
GRX_API GRX_POINT GRX_FBPatternMatchingGetMatchCoords(GRX_IMAGE* image, GRX_FB_MATCH match,
                                                      int* error);
GRX_API float GRX_FBPatternMatchingGetMatchOrientation(GRX_FB_MATCH match, int* error);
GRX_API float GRX_FBPatternMatchingGetMatchScore(GRX_FB_MATCH match, int* error);
GRX_API float GRX_FBPatternMatchingGetMatchCorrelationCoefficient(GRX_FB_MATCH match, int* error);
GRX_API int GRX_FBPatternMatchingDrawMatchReferencePoint(GRX_IMAGE* image, GRX_FB_MATCH match);
GRX_API int GRX_FBPatternMatchingDrawMatchReferencePointIndirect(GRX_IMAGE* source,
                                                                 GRX_IMAGE* destination,
                                                                 GRX_FB_MATCH match, int copy);
GRX_API int GRX_FBPatternMatchingDrawMatchReferencePointAndOrientation(GRX_IMAGE* image,
                                                                       GRX_FB_MATCH match);
GRX_API int GRX_FBPatternMatchingDrawMatchReferencePointAndOrientationIndirect(
    GRX_IMAGE* source, GRX_IMAGE* destination, GRX_FB_MATCH match, int copy);
