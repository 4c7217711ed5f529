/* Finding edges, and computing with points, lines and circles. Lengths are in the image's linear
 * unit. A line, a circle's centre and a point of intersection count y from the bottom row whatever
 * the coordinate-system flag says; other points follow the flag. */
#pragma once

#include "grx/api/types.h"

/* x cos(theta) + y sin(theta) = rho */
typedef struct GRX_LINE {
    float rho, theta;
} GRX_LINE;
typedef struct GRX_TRACE {
    GRX_LINE first, second;
} GRX_TRACE;
typedef struct GRX_CIRCLE {
    float x, y, radius;
} GRX_CIRCLE;

GRX_DECLARE_TOOL(Measurement);

/* The three finders read the edges that this found. A score is the share of them on the result. */
GRX_API int GRX_MeasurementEdgeDetect(GRX_IMAGE* image, int channel, int gradientOperator);
GRX_API GRX_POINT GRX_MeasurementFindPoint(GRX_IMAGE* image, int* error);
GRX_API GRX_LINE GRX_MeasurementFindLine(GRX_IMAGE* image, float* score, int* error);
GRX_API float GRX_MeasurementTraceWidth(GRX_IMAGE* image, GRX_TRACE* trace, float* score,
                                        int* error);
GRX_API int GRX_MeasurementSetTraceWidthCalculationParameters(GRX_IMAGE* image, float minimumWidth);
GRX_API int GRX_MeasurementGetTraceWidthCalculationParameters(GRX_IMAGE* image,
                                                              float* minimumWidth);
GRX_API int GRX_MeasurementSetMinimumTraceWidthFlag(GRX_IMAGE* image, int flag);
GRX_API int GRX_MeasurementGetMinimumTraceWidthFlag(GRX_IMAGE* image, int* error);
GRX_API int GRX_MeasurementDrawLineBoundedByROI(GRX_IMAGE* image, GRX_LINE line);
GRX_API int GRX_MeasurementDrawLineBoundedByROIIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                        GRX_LINE line, int copy);
GRX_API int GRX_MeasurementDrawTrace(GRX_IMAGE* image, GRX_TRACE trace);
GRX_API int GRX_MeasurementDrawTraceIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                             GRX_TRACE trace, int copy);

/* These need no state. The best fit is the mean of the circles through every three points. */
GRX_API GRX_CIRCLE GRX_MeasurementComputeBestFitCircleThroughPoints(GRX_IMAGE* image, int count,
                                                                    const GRX_POINT* points,
                                                                    int* error);
GRX_API GRX_POINT GRX_MeasurementGetCircleCenterPoint(GRX_IMAGE* image, GRX_CIRCLE circle,
                                                      int* error);
GRX_API float GRX_MeasurementGetCircleRadius(GRX_IMAGE* image, GRX_CIRCLE circle, int* error);
GRX_API float GRX_MeasurementGetCircleDiameter(GRX_IMAGE* image, GRX_CIRCLE circle, int* error);
GRX_API float GRX_MeasurementGetCirclePerimeter(GRX_IMAGE* image, GRX_CIRCLE circle, int* error);
GRX_API float GRX_MeasurementGetCircleArea(GRX_IMAGE* image, GRX_CIRCLE circle, int* error);
GRX_API float GRX_MeasurementPointToPointDistance(GRX_IMAGE* image, float x1, float y1, float x2,
                                                  float y2, int* error);
GRX_API GRX_LINE GRX_MeasurementComputeParamsOfLineThroughTwoPoints(GRX_IMAGE* image, float x1,
                                                                    float y1, float x2, float y2,
                                                                    int* error);
GRX_API float GRX_MeasurementComputeShortestLineToPointDistance(GRX_IMAGE* image, GRX_LINE line,
                                                                float x, float y, int* error);
GRX_API GRX_POINT GRX_MeasurementComputePointOfIntersectionForShortestLineToPointDistance(
    GRX_IMAGE* image, GRX_LINE line, float x, float y, int* error);
/* Radians, 0 to pi/2. */
GRX_API float GRX_MeasurementComputeAngleBetweenTwoLines(GRX_IMAGE* image, GRX_LINE first,
                                                         GRX_LINE second, int* error);
GRX_API GRX_POINT GRX_MeasurementComputePointOfIntersectionOfTwoLines(GRX_IMAGE* image,
                                                                      GRX_LINE first,
                                                                      GRX_LINE second, int* error);
GRX_API int GRX_MeasurementDrawCircle(GRX_IMAGE* image, GRX_CIRCLE circle);
GRX_API int GRX_MeasurementDrawPointMarker(GRX_IMAGE* image, float x, float y);
GRX_API int GRX_MeasurementDrawLineAcrossEntireImage(GRX_IMAGE* image, GRX_LINE line);
