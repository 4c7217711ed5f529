#pragma once

namespace kep {

/// A window of the program, lent to a device driver as the parent of its own dialogs. Only the
/// program and the driver know what it is.
struct NativeWindow;

}  // namespace kep
