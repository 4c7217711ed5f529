/* Reading one line of characters by comparing each with the pictures of a taught library. */
#pragma once

#include "grx/api/types.h"

/* At most 10000 characters. A character's id is its position, so a removal renumbers those after.
 */
typedef struct GRX_OCR_LIBRARY GRX_OCR_LIBRARY;

GRX_API GRX_OCR_LIBRARY* GRX_OCRCreateNewCharacterLibrary(int* error);
GRX_API int GRX_OCRDestroyCharacterLibrary(GRX_OCR_LIBRARY* library);
GRX_API GRX_OCR_LIBRARY* GRX_OCRDuplicateCharacterLibrary(GRX_OCR_LIBRARY* library, int* error);
GRX_API int GRX_OCRGetNumCharactersInCharacterLibrary(GRX_OCR_LIBRARY* library, int* error);
/* Its id, or -1. */
GRX_API int GRX_OCRAddCharacterToCharacterLibrary(GRX_OCR_LIBRARY* library, char code,
                                                  GRX_IMAGE* picture, int* error);
GRX_API int GRX_OCRRemoveCharacterFromCharacterLibrary(GRX_OCR_LIBRARY* library, int id);
GRX_API GRX_IMAGE* GRX_OCRGetCharacterImageFromCharacterLibrary(GRX_OCR_LIBRARY* library, int id,
                                                                int* error);
GRX_API char GRX_OCRGetCharacterFromCharacterLibrary(GRX_OCR_LIBRARY* library, int id, int* error);
GRX_API int GRX_OCRSetCharacterInCharacterLibrary(GRX_OCR_LIBRARY* library, int id, char code);
/* The index file base.OCL, and the pictures base/id.bmp. */
GRX_API int GRX_OCRSaveCharacterLibraryToFile(GRX_OCR_LIBRARY* library, const char* base);
GRX_API GRX_OCR_LIBRARY* GRX_OCRLoadCharacterLibraryFromFile(const char* base, int* error);

enum GRX_POLARITY { GRX_DECIDE_POLARITY, GRX_BRIGHT_CHARACTERS, GRX_DARK_CHARACTERS };

typedef struct GRX_OCR_PARAMS {
    int polarity;
    float thresholdFraction; /* of the way from the paper to the ink */
    int split;               /* halves a character wider than splitFactor times the narrowest */
    float splitFactor;
    int method; /* only 0, grey-scale correlation */
    float matchThreshold;
    int samplingStep;
} GRX_OCR_PARAMS;

GRX_DECLARE_TOOL(OCR);

GRX_API int GRX_OCRSetGrayscaleVar(GRX_IMAGE* image, int channel);
GRX_API int GRX_OCRGetGrayscaleVar(GRX_IMAGE* image, int* error);
GRX_API int GRX_OCRSetParams(GRX_IMAGE* image, int polarity, float thresholdFraction, int split,
                             float splitFactor, int method, float matchThreshold, int samplingStep);
GRX_API int GRX_OCRGetParams(GRX_IMAGE* image, GRX_OCR_PARAMS* params);
GRX_API int GRX_OCRSetUnknownCharacterSymbol(GRX_IMAGE* image, char symbol);
GRX_API char GRX_OCRGetUnknownCharacterSymbol(GRX_IMAGE* image, int* error);

/* The two after it, in turn. The line must cross the middle row of the region of interest. */
GRX_API int GRX_OCRCarryOutCalculations(GRX_IMAGE* image, GRX_OCR_LIBRARY* library);
GRX_API int GRX_OCRParse(GRX_IMAGE* image);
GRX_API int GRX_OCRMatchParsedChars(GRX_IMAGE* image, GRX_OCR_LIBRARY* library);

/* n counts the line's characters from 0. `known` receives 1 or 0, and `id` the library's or -1. */
GRX_API int GRX_OCRGetNumChars(GRX_IMAGE* image, int* error);
GRX_API char GRX_OCRGetChar(GRX_IMAGE* image, int n, GRX_OCR_LIBRARY* library, int* known, int* id,
                            int* error);
GRX_API GRX_ROI GRX_OCRGetCharRect(GRX_IMAGE* image, int n, int* known, int* id, int* error);
GRX_API GRX_IMAGE* GRX_OCRGetCharImage(GRX_IMAGE* image, int n, int* known, int* id, int* error);
GRX_API GRX_IMAGE* GRX_OCRGetCharImageFromLibrary(GRX_IMAGE* image, int n, GRX_OCR_LIBRARY* library,
                                                  int* known, int* id, int* error);
/* `text` has room for every character and a terminator. */
GRX_API int GRX_OCRGetResultsString(char* text, GRX_IMAGE* image, GRX_OCR_LIBRARY* library);
/* k counts the unknown characters from 1. */
GRX_API int GRX_OCRGetNumUnknownChars(GRX_IMAGE* image, int* error);
GRX_API int GRX_OCRGetUnknownCharPos(GRX_IMAGE* image, int k, int* error);
GRX_API GRX_IMAGE* GRX_OCRGetUnknownCharImage(GRX_IMAGE* image, int k, int* error);
GRX_API GRX_ROI GRX_OCRGetUnknownCharRect(GRX_IMAGE* image, int k, int* error);
GRX_API int GRX_OCRDrawCharRect(GRX_IMAGE* image, int n, int margin);
GRX_API int GRX_OCRDrawCharRectIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int n,
                                        int margin, int copy);
