/* The library's state, and image buffers: their files, geometry, colours and calibration. */
#pragma once

#include "grx/api/types.h"

GRX_API int GRX_Initialize(void);
GRX_API int GRX_IsLibraryInitialized(void);
GRX_API int GRX_Shutdown(void);
GRX_API float GRX_GetVersion(void);

/* A count of 0 times trials on an image of that size, and shows each time in a message. */
GRX_API int GRX_MultiProcessor(int count, int width, int height);
GRX_API int GRX_GetNumberOfPhysicalProcessors(int* error);
GRX_API int GRX_GetNumberOfProcessorsBeingUsed(int* error);

/* An image is at least 4 by 4 pixels. */
GRX_API GRX_IMAGE* GRX_CreateImageBuffer(int width, int height, int* error);
GRX_API GRX_IMAGE* GRX_DuplicateImageBuffer(GRX_IMAGE* image, int* error);
/* Size, pixels, settings and tool states. */
GRX_API int GRX_CopyImageBuffer(GRX_IMAGE* destination, GRX_IMAGE* source);
/* The pixels alone. */
GRX_API int GRX_CopyImage(GRX_IMAGE* destination, GRX_IMAGE* source);
GRX_API int GRX_DestroyImageBuffer(GRX_IMAGE* image);
GRX_API int GRX_GetImageWidth(GRX_IMAGE* image, int* error);
GRX_API int GRX_GetImageHeight(GRX_IMAGE* image, int* error);
GRX_API int GRX_SetImageCoordinateSystemFlag(GRX_IMAGE* image, int flag);
GRX_API int GRX_GetImageCoordinateSystemFlag(GRX_IMAGE* image, int* error);

/* Uncompressed, of 24 bits or of 8 taken as grey. */
GRX_API GRX_IMAGE* GRX_ReadWindowsBitmapFile(const char* file, int* error);
GRX_API int GRX_WriteWindowsBitmapFile(GRX_IMAGE* image, const char* file);
GRX_API GRX_IMAGE* GRX_ReadJPEGImageFile(const char* file, int* error);
GRX_API int GRX_WriteJPEGImageFile(GRX_IMAGE* image, const char* file, int quality);
/* Only the layout that GRX_WriteTIFFImageFile writes. */
GRX_API GRX_IMAGE* GRX_ReadTIFFImageFile(const char* file, int* error);
GRX_API int GRX_WriteTIFFImageFile(GRX_IMAGE* image, const char* file);
GRX_API int GRX_DoesFileExist(const char* file, int* error);
/* Leaves an empty file where there was none. */
GRX_API int GRX_IsFilenameValid(const char* file, int* error);

GRX_API GRX_COLOR GRX_GetPixelColor(GRX_IMAGE* image, int x, int y, int* error);
GRX_API int GRX_SetPixelColor(GRX_IMAGE* image, int x, int y, GRX_COLORREF color);
GRX_API int GRX_BlackOutImage(GRX_IMAGE* image);
GRX_API int GRX_WhiteOutImage(GRX_IMAGE* image);
GRX_API int GRX_SetImageColor(GRX_IMAGE* image, GRX_COLORREF color);
GRX_API int GRX_FlipImageTopToBottom(GRX_IMAGE* image);
GRX_API int GRX_FlipImageLeftToRight(GRX_IMAGE* image);
GRX_API GRX_IMAGE* GRX_CutoutImagePortion(GRX_IMAGE* image, int left, int top, int right,
                                          int bottom, int* error);
GRX_API GRX_IMAGE* GRX_InterlaceOffsetCorrection(GRX_IMAGE* image, int shift, GRX_COLORREF color,
                                                 int* error);
GRX_API GRX_IMAGE* GRX_ResizeImage(GRX_IMAGE* image, float factor, int* error);
GRX_API GRX_IMAGE* GRX_RotateImageClockwise(GRX_IMAGE* image, int* error);
GRX_API GRX_IMAGE* GRX_RotateImageCounterClockwise(GRX_IMAGE* image, int* error);
/* Counter-clockwise, 0 to 360 degrees. Interpolation 0 takes the nearest pixel, 1 blends four. */
GRX_API GRX_IMAGE* GRX_ArbitraryImageRotation(GRX_IMAGE* image, float degrees, int interpolation,
                                              GRX_COLORREF background, int* error);

GRX_API int GRX_ComputeLuminanceFromRGB(GRX_COLORREF color, float* luminance);
GRX_API int GRX_ComputeIntensityFromRGB(GRX_COLORREF color, float* intensity);
GRX_API int GRX_ComputeHLSFromRGB(GRX_COLORREF color, float* hue, float* lightness,
                                  float* saturation);

GRX_API int GRX_AdjustBrightness(GRX_IMAGE* image, float offset);
GRX_API int GRX_AdjustContrast(GRX_IMAGE* image, float factor);
GRX_API int GRX_ColorCorrection(GRX_IMAGE* image, float redGain, float greenGain, float blueGain);
GRX_API int GRX_FlatFieldCorrection(GRX_IMAGE* image, int radius);
GRX_API int GRX_Sharpen(GRX_IMAGE* image, float strength);
GRX_API int GRX_TransformToGrayscale(GRX_IMAGE* image, int channel);
GRX_API int GRX_ComputeEdgeMap(GRX_IMAGE* image, int channel, int gradientOperator, int normalize);
GRX_API int GRX_ImageAddition(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second);
GRX_API int GRX_ImageSubtraction(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second);
GRX_API int GRX_ImageDifference(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second);
GRX_API int GRX_ImageMaximum(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second);
GRX_API int GRX_ImageMinimum(GRX_IMAGE* destination, GRX_IMAGE* first, GRX_IMAGE* second);

/* mask[j][k] weighs the pixel j rows above and k columns right of the window's lower left. */
#define GRX_DECLARE_MASK(Size)                                                             \
    GRX_API float** GRX_Create##Size##Mask(int* error);                                    \
    GRX_API void GRX_Destroy##Size##Mask(float** mask, int* error);                        \
    GRX_API int GRX_Apply##Size##SpatialDomainConvolution(GRX_IMAGE* image, float** mask); \
    GRX_API int GRX_Apply##Size##SpatialDomainConvolutionOnLuminance(GRX_IMAGE* image, float** mask)
GRX_DECLARE_MASK(3x3);
GRX_DECLARE_MASK(5x5);
GRX_DECLARE_MASK(7x7);
GRX_DECLARE_MASK(9x9);

/* Two points, at least 10 pixels apart, and the distance between them in the current unit. */
GRX_API int GRX_Calibrate(GRX_IMAGE* image, float x1, float y1, float x2, float y2, float realDx,
                          float realDy);
GRX_API int GRX_SetLinearUnits(GRX_IMAGE* image, int units);
GRX_API int GRX_GetLinearUnits(GRX_IMAGE* image, int* error);
GRX_API float GRX_GetLinearUnitsCoefficient(GRX_IMAGE* image, int* error);
GRX_API int GRX_SetCalibrationCoefficients(GRX_IMAGE* image, float x, float y);
GRX_API GRX_FLOAT_PAIR GRX_GetCalibrationCoefficients(GRX_IMAGE* image, int* error);
GRX_API float GRX_GetAreaFromNumberOfPixels(GRX_IMAGE* image, float pixels, int* error);
