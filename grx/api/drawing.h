/* Drawing into an image with its own pen, fill colour and font, and showing it in a window. */
#pragma once

#include "grx/api/types.h"

/* A kep::ViewWindow. */
typedef void* GRX_WINDOW;

GRX_API int GRX_DisplayImage(GRX_WINDOW window, GRX_IMAGE* image, int x, int y);
GRX_API int GRX_DisplayImagePortion(GRX_WINDOW window, GRX_IMAGE* image, int x, int y, int sourceX,
                                    int sourceY, int width, int height);
/* Stretches the top left part of the image to the size of the whole. */
GRX_API int GRX_DisplayStretchedImage(GRX_WINDOW window, GRX_IMAGE* image, int x, int y,
                                      int sourceWidth, int sourceHeight);

/* Lines leave out their end point. */
GRX_API int GRX_DrawLine(GRX_IMAGE* image, int x1, int y1, int x2, int y2);
GRX_API int GRX_DrawRectangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2);
GRX_API int GRX_DrawFilledRectangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2);
GRX_API int GRX_DrawCircle(GRX_IMAGE* image, int x, int y, int radius);
GRX_API int GRX_DrawFilledCircle(GRX_IMAGE* image, int x, int y, int radius);
GRX_API int GRX_DrawEllipse(GRX_IMAGE* image, int x, int y, int width, int height);
GRX_API int GRX_DrawFilledEllipse(GRX_IMAGE* image, int x, int y, int width, int height);
GRX_API int GRX_DrawTriangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2, int x3, int y3);
GRX_API int GRX_DrawFilledTriangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2, int x3,
                                   int y3);
GRX_API int GRX_DrawArc(GRX_IMAGE* image, int x, int y, float radius, float startDegrees,
                        float endDegrees);
GRX_API int GRX_DrawArrow(GRX_IMAGE* image, int tipX, int tipY, int tailX, int tailY);
GRX_API int GRX_DrawLineArrow(GRX_IMAGE* image, int tipX, int tipY, int tailX, int tailY);
/* Its pen is a tenth as wide as it is long. */
GRX_API int GRX_DrawAutoArrow(GRX_IMAGE* image, int tipX, int tipY, int tailX, int tailY);
GRX_API int GRX_DrawCenteredCrossHair(GRX_IMAGE* image);
GRX_API int GRX_DrawPlusMarker(GRX_IMAGE* image, int x, int y);
GRX_API int GRX_DrawText(GRX_IMAGE* image, int x, int y, const char* text);

GRX_API int GRX_DrawSetPlusMarkerSize(GRX_IMAGE* image, int size);
GRX_API int GRX_DrawGetPlusMarkerSize(GRX_IMAGE* image, int* error);
GRX_API int GRX_DrawingSetLineParameters(GRX_IMAGE* image, int width, int style,
                                         GRX_COLORREF color);
GRX_API GRX_LINE_PARAMETERS GRX_DrawingGetLineParameters(GRX_IMAGE* image, int* error);
GRX_API int GRX_DrawingSetFillColor(GRX_IMAGE* image, GRX_COLORREF color);
GRX_API GRX_COLOR GRX_DrawingGetFillColor(GRX_IMAGE* image, int* error);
GRX_API int GRX_DrawingSetFont(GRX_IMAGE* image, GRX_TEXT_STYLE style);
GRX_API GRX_TEXT_STYLE GRX_DrawingGetFont(GRX_IMAGE* image, int* error);
