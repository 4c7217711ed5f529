/* Blob analysis: the 8-connected objects whose grey value lies between two thresholds. They are
 * numbered as a scan from the bottom row meets them, and keep their numbers when filtered out.
 * Lengths and areas are in the image's linear unit, except the bin size, which is in pixels. */
#pragma once

#include "grx/api/types.h"

/* 1 removes the objects that touch that side of the region of interest. */
typedef struct GRX_BORDER_FLAGS {
    int left, right, top, bottom;
} GRX_BORDER_FLAGS;

/* Pixels from `first` to `last`, both included, of row `y`. */
typedef struct GRX_RUN {
    int y, first, last;
} GRX_RUN;

/* What the getters of the same names answer for one object. */
typedef struct GRX_BLOB_FIGURES {
    float area;
    GRX_POINT centroid;
    float xAxisProjection, yAxisProjection;
} GRX_BLOB_FIGURES;

/* What GetObjectNumberAtCoordinate answers where there is no object. */
enum GRX_LABEL { GRX_BACKGROUND = -1, GRX_NOT_EXAMINED = -3 };

GRX_DECLARE_TOOL(BlobAnalysis);

GRX_API int GRX_BlobAnalysisSetThresholds(GRX_IMAGE* image, int lower, int upper);
GRX_API GRX_INT_PAIR GRX_BlobAnalysisGetThresholds(GRX_IMAGE* image, int* error);
GRX_API int GRX_BlobAnalysisSetBinSize(GRX_IMAGE* image, float minimum, float maximum);
GRX_API GRX_FLOAT_PAIR GRX_BlobAnalysisGetBinSize(GRX_IMAGE* image, int* error);
GRX_API int GRX_BlobAnalysisSetLimitBinSizeFlag(GRX_IMAGE* image, int flag);
GRX_API int GRX_BlobAnalysisGetLimitBinSizeFlag(GRX_IMAGE* image, int* error);
GRX_API int GRX_BlobAnalysisSetRemoveObjectsOnBordersFlags(GRX_IMAGE* image,
                                                           GRX_BORDER_FLAGS flags);
GRX_API GRX_BORDER_FLAGS GRX_BlobAnalysisGetRemoveObjectsOnBordersFlags(GRX_IMAGE* image,
                                                                        int* error);
/* Filters out whatever object covers the pixel, now and after later analyses. */
GRX_API int GRX_BlobAnalysisRemoveObjectAtPixel(GRX_IMAGE* image, int x, int y);
GRX_API int GRX_BlobAnalysisUnRemoveObjectAtPixel(GRX_IMAGE* image, int x, int y);
GRX_API int GRX_BlobAnalysisUnRemoveObjectAtAllPixels(GRX_IMAGE* image);

/* The three after it, in turn. */
GRX_API int GRX_BlobAnalysisFindObjects(GRX_IMAGE* image, int channel);
GRX_API int GRX_BlobAnalysisThresholdObjects(GRX_IMAGE* image, int channel);
GRX_API int GRX_BlobAnalysisRemoveObjectsOnBorders(GRX_IMAGE* image);
GRX_API int GRX_BlobAnalysisComputeObjectParameters(GRX_IMAGE* image);

/* "Full scale" is before the filters. */
GRX_API int GRX_BlobAnalysisGetNumberOfObjects(GRX_IMAGE* image, int* error);
GRX_API int GRX_BlobAnalysisGetFullScaleNumberOfObjects(GRX_IMAGE* image, int* error);
GRX_API float GRX_BlobAnalysisGetAreaPercentage(GRX_IMAGE* image, int* error);
GRX_API float GRX_BlobAnalysisGetAverageObjectArea(GRX_IMAGE* image, int* error);
GRX_API float GRX_BlobAnalysisGetMedianObjectArea(GRX_IMAGE* image, int* error);
GRX_API GRX_FLOAT_PAIR GRX_BlobAnalysisGetFullScaleMinMaxObjectArea(GRX_IMAGE* image, int* error);
GRX_API int GRX_BlobAnalysisGetObjectNumberAtCoordinate(GRX_IMAGE* image, int x, int y, int* error);
GRX_API float GRX_BlobAnalysisGetObjectArea(GRX_IMAGE* image, int n, int* error);
GRX_API float GRX_BlobAnalysisGetObjectPerimeter(GRX_IMAGE* image, int n, int* error);
GRX_API float GRX_BlobAnalysisGetObjectXAxisProjection(GRX_IMAGE* image, int n, int* error);
GRX_API float GRX_BlobAnalysisGetObjectYAxisProjection(GRX_IMAGE* image, int n, int* error);
GRX_API GRX_POINT GRX_BlobAnalysisGetObjectCentroid(GRX_IMAGE* image, int n, int* error);
GRX_API float GRX_BlobAnalysisGetObjectEquivalentDiameter(GRX_IMAGE* image, int n, int* error);
GRX_API float GRX_BlobAnalysisGetObjectEquivalentRadius(GRX_IMAGE* image, int n, int* error);
/* Writes the figures of the first `capacity` objects, by their numbers, into `figures` and answers
 * the full-scale count. */
GRX_API int GRX_BlobAnalysisGetObjectsFigures(GRX_IMAGE* image, GRX_BLOB_FIGURES* figures,
                                              int capacity, int* error);
/* Writes the first `capacity` runs of object n's pixels into `runs` and answers how many it has. */
GRX_API int GRX_BlobAnalysisGetObjectRuns(GRX_IMAGE* image, int n, GRX_RUN* runs, int capacity,
                                          int* error);

/* Outlines in the line colour, the rest in the fill colour. "All" are those that pass. */
GRX_API int GRX_BlobAnalysisDrawObject(GRX_IMAGE* image, int n);
GRX_API int GRX_BlobAnalysisDrawObjectPerimeter(GRX_IMAGE* image, int n);
GRX_API int GRX_BlobAnalysisDrawAllObjects(GRX_IMAGE* image);
GRX_API int GRX_BlobAnalysisDrawAllObjectsPerimeter(GRX_IMAGE* image);
GRX_API int GRX_BlobAnalysisDrawObjectIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int n,
                                               int copy);
GRX_API int GRX_BlobAnalysisDrawObjectPerimeterIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                        int n, int copy);
GRX_API int GRX_BlobAnalysisDrawAllObjectsIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                   int copy);
/* The `count` objects numbered in `objects`, as DrawObjectIndirect draws each, the rows shared out
 * over the cores. */
GRX_API int GRX_BlobAnalysisDrawObjectsIndirect(GRX_IMAGE* source, GRX_IMAGE* destination,
                                                const int* objects, int count, int copy);
/* The same into a destination whose every row is first taken from `under`, the bytes of an image
 * of its size laid out as its own: each band of rows copied and painted in one pass over the
 * cores. */
GRX_API int GRX_BlobAnalysisDrawObjectsOver(GRX_IMAGE* source, GRX_IMAGE* destination,
                                            const int* objects, int count,
                                            const unsigned char* under);
GRX_API int GRX_BlobAnalysisDrawAllObjectsPerimeterIndirect(GRX_IMAGE* source,
                                                            GRX_IMAGE* destination, int copy);
