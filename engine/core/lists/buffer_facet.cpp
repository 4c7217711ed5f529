/*
 * Keeps two separate BufferSet members, one for points and one for measured values, so the
 * families follow the same rules but share no entries and no walk. A buffer appears through a
 * Create call or when an entry call names a number below 65536. Numbers are places, so after a
 * buffer is removed, a number that a caller has kept may mean another buffer.
 */
#include "engine/core/lists/buffer_facet.h"

#include "engine/core/lists/buffer_set.h"
#include "platform/files/files.h"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace kep {
namespace {

constexpr int kAllBuffers = -1;

}  // namespace

struct BufferFacet::State {
    PointBuffers points;
    MeasBuffers values;
};

BufferFacet::BufferFacet() = default;

PointBuffers& BufferFacet::GetPointBuffers() {
    return m_state->points;
}

int BufferFacet::CreatePointBuffer() {
    return m_state->points.Create();
}

// True as soon as one buffer exists, even if it holds no entries.
bool BufferFacet::IfPointBufferCreated() const {
    return m_state->points.Size(kAllBuffers) > 0;
}

int BufferFacet::GetPointBufferSize(int buffer) const {
    return m_state->points.Size(buffer);
}

// A negative number, or one from 65536 up, drops the entry without any report.
void BufferFacet::AddPointBuffer(CBufferPoint entry, int buffer, bool replace) {
    m_state->points.Add(std::move(entry), buffer, replace);
}

std::span<const CBufferPoint> BufferFacet::GetPointBufferEntries(int buffer) {
    return m_state->points.Entries(buffer);
}

CBufferPoint* BufferFacet::GetPointBuffer(int index, int buffer) {
    return m_state->points.At(index, buffer);
}

// The set keeps a single walk, so a restart on another buffer ends the one before. Without
// restart, the number does not choose the buffer. After the null at the end, only a restart yields
// entries again.
CBufferPoint* BufferFacet::EnumeratePointBuffer(bool restart, int buffer) {
    return m_state->points.Enumerate(restart, buffer);
}

bool BufferFacet::DeletePointBuffer(std::string_view name, int buffer) {
    return m_state->points.Delete(name, buffer);
}

void BufferFacet::ClearPointBuffer(bool remove, int buffer) {
    m_state->points.Clear(remove, buffer);
}

void BufferFacet::ClearPointBufferAll() {
    m_state->points.ClearAll();
}

// For two points the first line is "2, 0". The w of an entry is not written, and an empty buffer
// still gives a file with "0, 0".
bool BufferFacet::SavePointBuffer(const std::filesystem::path& file, int buffer) {
    const std::span<const CBufferPoint> points = GetPointBufferEntries(buffer);
    std::string text = fmt::format("{}, 0\n", points.size());
    for (const CBufferPoint& point : points)
        text += fmt::format("{:.4f}, {:.4f}, {:.4f}\n", point.x, point.y, point.z);
    return SaveText(file, text);
}

MeasBuffers& BufferFacet::GetMeasBuffers() {
    return m_state->values;
}

int BufferFacet::CreateMeasBuffer() {
    return m_state->values.Create();
}

bool BufferFacet::IfMeasBufferCreated() const {
    return m_state->values.Size(kAllBuffers) > 0;
}

int BufferFacet::GetMeasBufferSize(int buffer) const {
    return m_state->values.Size(buffer);
}

void BufferFacet::AddMeasBuffer(CBufferMeas entry, int buffer, bool replace) {
    m_state->values.Add(std::move(entry), buffer, replace);
}

std::span<const CBufferMeas> BufferFacet::GetMeasBufferEntries(int buffer) {
    return m_state->values.Entries(buffer);
}

CBufferMeas* BufferFacet::GetMeasBuffer(int index, int buffer) {
    return m_state->values.At(index, buffer);
}

CBufferMeas* BufferFacet::EnumerateMeasBuffer(bool restart, int buffer) {
    return m_state->values.Enumerate(restart, buffer);
}

bool BufferFacet::DeleteMeasBuffer(std::string_view name, int buffer) {
    return m_state->values.Delete(name, buffer);
}

// With two buffers, clearing number 4 first creates numbers 2 to 4; with remove, number 4 then
// goes and four buffers stay. ClearPointBuffer would leave the two as they were.
void BufferFacet::ClearMeasBuffer(bool remove, int buffer) {
    m_state->values.Entries(buffer);  // Creates the buffers up to this one.
    m_state->values.Clear(remove, buffer);
}

void BufferFacet::ClearMeasBufferAll() {
    m_state->values.ClearAll();
}

}  // namespace kep
