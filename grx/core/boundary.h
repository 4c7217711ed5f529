// The edge of the library. Inside it a failure is an exception, so that the work reads straight
// through and frees what it made; every export turns it back into a code here.
#pragma once

#include <new>
#include <stdexcept>
#include <type_traits>

#include "grx/api/images.h"

namespace kep::grx {

/// What is not larger than this counts as zero.
inline constexpr float kTiny = 1e-10F;

struct Failure {
    int code;
};

inline void Require(bool condition, GRX_ERROR code) {
    if (!condition)
        throw Failure{code};
}

/// Passes on the failure of another export.
inline void Check(int code) {
    if (code != GRX_OK)
        throw Failure{code};
}

template <class T>
T& Deref(T* pointer, GRX_ERROR whenNull = GRX_NULL_POINTER) {
    Require(pointer != nullptr, whenNull);
    return *pointer;
}

/// The body of an export that returns its code.
template <class Work>
int Run(Work&& work) {
    if (!GRX_IsLibraryInitialized())
        return GRX_NOT_INITIALIZED;
    try {
        work();
        return GRX_OK;
    } catch (const Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return GRX_NO_MEMORY;
    } catch (const std::length_error&) {
        return GRX_NO_MEMORY;
    }
}

inline void Report(int* error, int code) {
    if (error)
        *error = code;
}

/// The body of an export that returns a value, and `onFailure` when it fails.
template <class Work, class Value = std::decay_t<std::invoke_result_t<Work>>>
Value Answer(int* error, Work&& work, Value onFailure = {}) {
    Report(error, Run([&] { onFailure = work(); }));
    return onFailure;
}

}  // namespace kep::grx
