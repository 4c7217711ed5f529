/* Arrays, linear algebra and sorting. A matrix is a table of row pointers; new elements are 0. */
#pragma once

#include "grx/api/types.h"

#define GRX_DECLARE_ARRAYS(Name, Element)                                                        \
    GRX_API Element* GRX_Create##Name##Vector(int length, int* error);                           \
    GRX_API Element** GRX_Create##Name##Array(int rows, int columns, int* error);                \
    GRX_API Element*** GRX_Create3D##Name##Array(int planes, int rows, int columns, int* error); \
    GRX_API void GRX_Destroy##Name##Vector(Element* vector, int* error);                         \
    GRX_API void GRX_Destroy##Name##Array(Element** array, int rows, int* error);                \
    GRX_API void GRX_Destroy3D##Name##Array(Element*** array, int planes, int rows, int* error)
GRX_DECLARE_ARRAYS(Double, double);
GRX_DECLARE_ARRAYS(Float, float);
GRX_DECLARE_ARRAYS(Int, int);
GRX_DECLARE_ARRAYS(UnsignedChar, unsigned char);
GRX_DECLARE_ARRAYS(BYTE, unsigned char);
GRX_DECLARE_ARRAYS(Char, char);

GRX_API int GRX_ConvertDegreesToRadians(float degrees, float* radians);
GRX_API int GRX_ConvertRadiansToDegrees(float radians, float* degrees);

/* The x of the vertex of the parabola through three points. For points on a line it is 0, and the
 * error is not written. */
GRX_API float GRX_FindMaxOf2DFunctUsingQuadInterpol(float x1, float f1, float x2, float f2,
                                                    float x3, float f3, int* error);

GRX_API int GRX_LU_DecomposeMatrix(float** matrix, int n, int* pivots, float* parity);
GRX_API int GRX_LU_BackSubstitute(float** decomposed, int n, int* pivots, float* b);
GRX_API int GRX_LU_ComputeMatrixDeterminant(float** matrix, int n, float* determinant);
GRX_API int GRX_LU_InvertMatrix(float** matrix, int n);
/* The solution replaces b. */
GRX_API int GRX_LU_SolveSetOfLinearAlgebraicEquations(float** a, float* b, int n, int refine);

/* a has `rows` by n elements, and b n by n. */
GRX_API int GRX_MultiplyFloatArrayByArray(float** a, float** b, float** product, int rows, int n);
GRX_API int GRX_MultiplyIntArrayByArray(int** a, int** b, int** product, int rows, int n);
GRX_API int GRX_MultiplyFloatArrayByVector(float** a, float* v, float* product, int rows, int n);
GRX_API int GRX_MultiplyIntArrayByVector(int** a, int* v, int* product, int rows, int n);
GRX_API int GRX_MultiplyFloatVectorByVector(float* p, float* q, float* product, int n);
GRX_API int GRX_MultiplyIntVectorByVector(int* p, int* q, int* product, int n);

/* Ascending, in place. A companion moves with its key. */
GRX_API int GRX_QuickSortF(int n, float* keys);
GRX_API int GRX_QuickSortI(int n, int* keys);
GRX_API int GRX_QuickSortFF(int n, float* keys, float* companions);
GRX_API int GRX_QuickSortFI(int n, float* keys, int* companions);
GRX_API int GRX_QuickSortIF(int n, int* keys, float* companions);
GRX_API int GRX_QuickSortII(int n, int* keys, int* companions);
