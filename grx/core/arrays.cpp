/*
 * Makes and frees vectors and tables of two or three dimensions for callers of the C interface. A
 * table is a block of pointers to separately allocated rows, so its elements are not contiguous.
 * The exports stamped out by DEFINE_ARRAYS go through Create and Destroy, which turn failures into
 * codes, to the recursive Allocate and Free. The caller owns the result and must hand back the
 * same plane and row counts for all of it to be freed.
 */
#include <cstdlib>

#include "grx/api/numerics.h"
#include "grx/core/boundary.h"

using namespace kep::grx;

namespace {

/// Frees a block of `Pointer` and, as deep as `sizes` go, the blocks that it points to.
template <class Pointer, class... Sizes>
void Free(Pointer* block, int size, Sizes... sizes) {
    if constexpr (sizeof...(Sizes) > 0) {
        // Allocate can leave null entries when it fails halfway, and a null block has nothing to
        // walk.
        for (int i = 0; block && i < size; ++i)
            Free(block[i], sizes...);
    }
    std::free(block);
}

template <class Element, class... Sizes>
Element* Allocate(int size, Sizes... sizes) {
    Require(size >= 0, GRX_NO_MEMORY);
    auto* block = static_cast<Element*>(std::calloc(size, sizeof(Element)));
    Require(block != nullptr, GRX_NO_MEMORY);
    if constexpr (sizeof...(Sizes) > 0) {
        try {
            // Sizes 2, 3, 4 make 2 planes, then 3 rows in each, then 4 elements in each row.
            for (int i = 0; i < size; ++i)
                block[i] = Allocate<std::remove_pointer_t<Element>>(sizes...);
        } catch (const Failure&) {
            // calloc left the entries not yet reached as null, so the whole table can be freed at
            // once: if row 3 of 5 fails, rows 0 to 2 are freed and the rest are passed over.
            Free(block, size, sizes...);
            throw;
        }
    }
    return block;
}

template <class Element, class... Sizes>
Element* Create(int* error, Sizes... sizes) {
    return Answer(error, [&] { return Allocate<Element>(sizes...); });
}

template <class Element, class... Sizes>
void Destroy(int* error, Element* block, Sizes... tableSizes) {
    Report(error, Run([&] {
               Require(block != nullptr, GRX_NULL_ARRAY);
               // Free does not use the size of the innermost block, so callers are not asked for
               // the column count and any number would do. For an array of 5 rows this is
               // Free(block, 5, 0).
               Free(block, tableSizes..., 0);
           }));
}

}  // namespace

#define DEFINE_ARRAYS(Name, Element)                                                      \
    Element* GRX_Create##Name##Vector(int length, int* error) {                           \
        return Create<Element>(error, length);                                            \
    }                                                                                     \
    Element** GRX_Create##Name##Array(int rows, int columns, int* error) {                \
        return Create<Element*>(error, rows, columns);                                    \
    }                                                                                     \
    Element*** GRX_Create3D##Name##Array(int planes, int rows, int columns, int* error) { \
        return Create<Element**>(error, planes, rows, columns);                           \
    }                                                                                     \
    void GRX_Destroy##Name##Vector(Element* vector, int* error) {                         \
        Destroy(error, vector);                                                           \
    }                                                                                     \
    void GRX_Destroy##Name##Array(Element** array, int rows, int* error) {                \
        Destroy(error, array, rows);                                                      \
    }                                                                                     \
    void GRX_Destroy3D##Name##Array(Element*** array, int planes, int rows, int* error) { \
        Destroy(error, array, planes, rows);                                              \
    }

DEFINE_ARRAYS(Double, double)
DEFINE_ARRAYS(Float, float)
DEFINE_ARRAYS(Int, int)
DEFINE_ARRAYS(UnsignedChar, unsigned char)
DEFINE_ARRAYS(BYTE, unsigned char)
DEFINE_ARRAYS(Char, char)
