/* The records and codes that all of GRX shares. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
#define GRX_API extern "C"
#else
#define GRX_API
#endif

enum GRX_ERROR {
    GRX_OK = 0,
    GRX_NOT_INITIALIZED = 1,
    GRX_NO_MEMORY = 5,
    GRX_NO_SOLUTION = 8,
    GRX_OUT_OF_RANGE = 15,
    GRX_NULL_POINTER = 20,
    GRX_WRONG_SIZE = 21,
    GRX_NULL_ARRAY = 25,
    GRX_CANNOT_OPEN = 30,
    GRX_CANNOT_READ = 31,
    GRX_SHORT_HEADER = 35,
    GRX_FILE_NOT_ACCEPTED = 36,
    GRX_CANNOT_WRITE = 37,
    GRX_NO_INDEX_FILE = 38,
    GRX_INVALID_FILE_NAME = 39,
    GRX_UNKNOWN_CHANNEL = 40,
    GRX_ROI_TOO_NARROW = 45,
    GRX_ROI_TOO_LOW = 46,
    GRX_NO_BLOB_STATE = 50,
    GRX_NO_MEASUREMENT_STATE = 60,
    GRX_NO_NGC_STATE = 70,
    GRX_BAD_MATCH_THRESHOLD = 71,
    GRX_NO_PATTERN = 72,
    GRX_NO_MATCH = 73,
    GRX_SIZES_DIFFER = 90,
    GRX_SINGULAR_MATRIX = 108,
    GRX_SINGULAR_DECOMPOSITION = 109,
    GRX_NULL_STACK = 120,
    GRX_STACK_FULL = 121,
    GRX_TOO_FEW_COMPONENTS = 122,
    GRX_TIFF_BAD_HEADER = 130,
    GRX_TIFF_BAD_DIRECTORY = 131,
    GRX_TIFF_BAD_VALUE = 132,
    GRX_TIFF_COMPRESSED = 133,
    GRX_TIFF_WRONG_TAG = 136,
    GRX_TIFF_BIG_ENDIAN = 137,
    GRX_JPEG_NOT_COLOR = 153,
    GRX_NO_FB_STATE = 160,
    GRX_BAD_FB_PATTERN = 161,
    GRX_NO_OCR_STATE = 170,
    GRX_NULL_LIBRARY = 172,
    GRX_NULL_CHARACTER = 173,
    GRX_POLARITY_UNDECIDED = 174,
    GRX_NO_AUTOFOCUS_STATE = 180,
    GRX_NO_RTALIGN_STATE = 190
};

/* How a colour pixel becomes a grey value from 0 to 255: the "grey-scale variable". */
enum GRX_CHANNEL {
    GRX_RED,
    GRX_GREEN,
    GRX_BLUE,
    GRX_LUMINANCE,
    GRX_MONOCHROME, /* the red byte, for an image whose three are equal */
    GRX_INTENSITY,
    GRX_HUE,
    GRX_SATURATION
};

enum GRX_OPERATOR { GRX_SOBEL, GRX_GAUSSIAN };
enum GRX_UNITS { GRX_METRE, GRX_INCH, GRX_MIL, GRX_MILLIMETRE, GRX_MICROMETRE };

/* A colour argument is 0x00BBGGRR. */
typedef int GRX_COLORREF;

typedef struct GRX_COLOR {
    unsigned char red, green, blue;
} GRX_COLOR;
typedef struct GRX_POINT {
    float x, y;
} GRX_POINT;
typedef struct GRX_FLOAT_PAIR {
    float first, second;
} GRX_FLOAT_PAIR;
typedef struct GRX_INT_PAIR {
    int first, second;
} GRX_INT_PAIR;
/* All four sides belong to it. */
typedef struct GRX_ROI {
    int32_t left, top, right, bottom;
} GRX_ROI;

/* Style 0 is solid, 1 dashed, 2 dotted and 5 invisible. */
typedef struct GRX_LINE_PARAMETERS {
    int32_t width, style;
    GRX_COLOR color;
} GRX_LINE_PARAMETERS;

typedef struct GRX_FONT {
    int32_t height, width;
    int32_t escapement, orientation; /* tenths of a degree */
    int32_t weight;
    unsigned char italic, underline, strikeOut, charSet;
    unsigned char outPrecision, clipPrecision, quality, pitchAndFamily;
    char faceName[32];
} GRX_FONT;

enum GRX_TEXT_ALIGNMENT {
    GRX_ALIGN_RIGHT = 2,
    GRX_ALIGN_CENTER = 6,
    GRX_ALIGN_BOTTOM = 8,
    GRX_ALIGN_BASELINE = 24
};

typedef struct GRX_TEXT_STYLE {
    GRX_FONT font;
    GRX_COLOR color;
    int32_t alignment;
} GRX_TEXT_STYLE;

/* Made by GRX_CreateImageBuffer, never by the caller, who may read and write its pixels: blue,
 * green, red, the bottom row first, each row padded to a multiple of four bytes. */
typedef struct GRX_IMAGE {
    int32_t width, height;
    void* bitmap; /* owns the pixels */
    unsigned char* bits;
    int32_t coordinateSystem; /* 0: y counts rows from the bottom; 1: from the top */
    struct GRX_TOOL_STATE* blobAnalysis;
    float calibrationX, calibrationY; /* metres per pixel */
    int32_t linearUnits;
    GRX_LINE_PARAMETERS line;
    GRX_COLOR fillColor;
    GRX_TEXT_STYLE text;
    int32_t plusMarkerSize;
    struct GRX_TOOL_STATE *measurement, *ngc, *fb, *ocr, *autoFocus, *rtAlignment;
} GRX_IMAGE;

/* An analysis tool keeps its state with an image, from CreateStructure to DestroyStructure, and
 * works inside its region of interest while the ROI flag is 1. An Indirect drawing takes the
 * results from `source` and the pens from `destination`, over the source's pixels if `copy` is 1.
 */
#define GRX_DECLARE_TOOL(Tool)                                                                  \
    GRX_API int GRX_##Tool##CreateStructure(GRX_IMAGE* image);                                  \
    GRX_API int GRX_##Tool##DestroyStructure(GRX_IMAGE* image);                                 \
    GRX_API int GRX_##Tool##DuplicateStructure(GRX_IMAGE* destination, GRX_IMAGE* source);      \
    GRX_API int GRX_##Tool##SetROI(GRX_IMAGE* image, int left, int top, int right, int bottom); \
    GRX_API GRX_ROI GRX_##Tool##GetROI(GRX_IMAGE* image, int* error);                           \
    GRX_API int GRX_##Tool##ClearROI(GRX_IMAGE* image);                                         \
    GRX_API int GRX_##Tool##SetROIFlag(GRX_IMAGE* image, int flag);                             \
    GRX_API int GRX_##Tool##GetROIFlag(GRX_IMAGE* image, int* error);                           \
    GRX_API int GRX_##Tool##DrawROI(GRX_IMAGE* image);                                          \
    GRX_API int GRX_##Tool##DrawROIIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int copy)
