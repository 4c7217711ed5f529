// How the process's allocator treats memory that has been freed.
#pragma once

namespace kep {

/// Keeps freed memory for the next allocations instead of handing it back to the system, and
/// serves large blocks from it as well. Opening a long program over another frees the old one's
/// memory just before the next open asks for as much again; handed back, every page of it would
/// be faulted in and cleared anew on each open. The process so holds what it once needed.
/// Called once, at start, before any other thread runs.
void HoldFreedMemory();

}  // namespace kep
