// What the seven analysis tools share: a state kept with the image, a region of interest, and
// drawing their results into the same image or another. A tool derives its state from Tool and
// gets the common exports from GRX_DEFINE_TOOL.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "grx/imaging/painter.h"
#include "grx/imaging/plane.h"

// An image owns each tool's state through a pointer to this base. The virtual destructor lets
// ReplaceState delete through that pointer, and Clone lets Duplicate copy the full state.
struct GRX_TOOL_STATE {
    virtual ~GRX_TOOL_STATE() = default;
    virtual std::unique_ptr<GRX_TOOL_STATE> Clone() const = 0;

    /// The part of the image to work on. It is empty when the stored one lies outside.
    GRX_ROI Roi(const GRX_IMAGE& image) const {
        // Just the value 1 turns the region on; with another flag the whole image counts. The
        // stored region is clipped at each read and is itself left unchanged.
        return roiFlag == 1 ? kep::grx::Clipped(roi, kep::grx::Whole(image))
                            : kep::grx::Whole(image);
    }

    // Separate from the region, so that setting the flag to 0 and back to 1 brings the same region
    // back.
    int roiFlag = 0;
    // Kept in the image's own rows, which count from the bottom, so a region from SetRoi has a
    // `top` greater than its `bottom`.
    GRX_ROI roi{};
    GRX_CHANNEL channel = GRX_LUMINANCE;
};

namespace kep::grx {

// The slot owns what its raw pointer refers to. The new state is in place before the old one dies
// at the end of the scope; a null `state` just empties the slot.
inline void ReplaceState(GRX_TOOL_STATE*& slot, std::unique_ptr<GRX_TOOL_STATE> state) {
    const std::unique_ptr<GRX_TOOL_STATE> old{std::exchange(slot, state.release())};
}

// The width is tested first, so an area too small both ways reports GRX_ROI_TOO_NARROW.
inline void RequireRoom(const GRX_ROI& area, int width, int height) {
    Require(Width(area) >= width, GRX_ROI_TOO_NARROW);
    Require(Height(area) >= height, GRX_ROI_TOO_LOW);
}

// Turns over the y values alone. It serves both ways: SetRoi uses it to store a region and the
// GetROI export to report one.
inline GRX_ROI ToCallers(const GRX_IMAGE& image, const GRX_ROI& area) {
    return {area.left, ConvertY(image, area.top), area.right, ConvertY(image, area.bottom)};
}

/// Result number `n` of a list.
template <class List>
auto& Numbered(List& list, int n) {
    // Counts from 0. The signed size keeps a negative `n` from turning into a huge index in the
    // comparison.
    Require(n >= 0 && n < std::ssize(list), GRX_OUT_OF_RANGE);
    return list[n];
}

/// The image that an Indirect drawing goes into, ready for it.
inline GRX_IMAGE& Target(const GRX_IMAGE& source, GRX_IMAGE* destination, int copy) {
    // The sizes must agree before any pixel changes, because the drawing uses coordinates of the
    // source.
    RequireSameSize(Image(destination), source);
    // With another value than 1, the drawing goes on top of what the destination already shows.
    if (copy == 1)
        CopyImagePixels(*destination, source);
    return *destination;
}

// `State` is the derived tool itself, `kSlot` the image's member that holds it, and `kWhenEmpty`
// the code for a tool not yet created. Each tool needs a slot of its own, since Of casts what it
// finds there to `State` without a check.
template <class State, GRX_TOOL_STATE* GRX_IMAGE::*kSlot, GRX_ERROR kWhenEmpty>
struct Tool : GRX_TOOL_STATE {
    static State& Of(GRX_IMAGE* image) {
        return static_cast<State&>(Deref(Image(image).*kSlot, kWhenEmpty));
    }

    /// The bodies of exports that work on the image's state.
    template <class Work>
    static int Do(GRX_IMAGE* image, Work&& work) {
        // The lookup happens inside Run, so that a missing state comes back as a code like other
        // failures.
        return Run([&] { work(Of(image)); });
    }
    template <class Work>
    static auto Get(GRX_IMAGE* image, int* error, Work&& work) {
        // std::invoke takes a lambda as well as a pointer to a member, so `&State::channel` is
        // enough to read a field.
        return Answer(error, [&] { return std::invoke(work, Of(image)); });
    }

    static int Create(GRX_IMAGE* image) {
        // On an image that already has this state, it starts afresh: region, flag and channel go
        // back to their defaults.
        return Run([&] { ReplaceState(Image(image).*kSlot, std::make_unique<State>()); });
    }
    static int Destroy(GRX_IMAGE* image) {
        // Going through Do makes a second Destroy fail with `kWhenEmpty`. The state passed in is
        // left unnamed, as it is gone after ReplaceState.
        return Do(image, [&](State&) { ReplaceState(image->*kSlot, nullptr); });
    }
    static int Duplicate(GRX_IMAGE* destination, GRX_IMAGE* source) {
        return Run([&] {
            GRX_IMAGE& target = Image(destination);
            const State& state = Of(source);
            RequireSameSize(target, *source);
            // All checks come before this, so a refused call leaves the target's state as it was.
            // The clone is complete before the old state dies, which also lets source and
            // destination be the same image.
            ReplaceState(target.*kSlot, state.Clone());
        });
    }
    static int SetRoi(GRX_IMAGE* image, const GRX_ROI& callers) {
        return Do(image, [&](State& state) {
            const GRX_ROI area = ToCallers(*image, callers);  // the conversion is its own inverse
            // After the conversion the upper edge has the larger row, hence `bottom < top`. Edges
            // that coincide are refused.
            Require(area.left < area.right && area.bottom < area.top, GRX_OUT_OF_RANGE);
            state.roi = {Bounded(area.left), Bounded(area.top), Bounded(area.right),
                         Bounded(area.bottom)};
            state.roiFlag = 1;
        });
    }
    static int ClearRoi(GRX_IMAGE* image) {
        return Do(image, [](State& state) {
            // Unlike setting the flag to 0, this forgets the coordinates too.
            state.roiFlag = 0;
            state.roi = {};
        });
    }
    static int DrawRoi(GRX_IMAGE* source, GRX_IMAGE* destination, int copy) {
        return Do(source, [&](State& state) {
            // The Painter is a temporary: its destructor, at the end of this statement, puts the
            // drawing into the target. The region comes from the source, the line style from the
            // target.
            Painter{Target(*source, destination, copy)}.Rectangle(state.Roi(*source));
        });
    }
    static int SetChannel(GRX_IMAGE* image, int value) {
        return Do(image, [&](State& state) { state.channel = Channel(value); });
    }
    /// Or the code of its failure.
    static int GetChannel(GRX_IMAGE* image) {
        int error = GRX_OK;
        const int value = Get(image, &error, &State::channel);
        return error == GRX_OK ? value : error;
    }

    // Copies the whole derived object, so a tool needs no Clone of its own but must have a copy
    // constructor that copies deeply enough.
    std::unique_ptr<GRX_TOOL_STATE> Clone() const override {
        return std::make_unique<State>(static_cast<const State&>(*this));
    }
};

}  // namespace kep::grx

// Put it after the definition of `State`. With `Edge` as Name it defines GRX_EdgeSetROI and so on.
// The GetROI export reports the clipped region in use, or the whole image when the flag is off.
// The channel functions get no export here.
#define GRX_DEFINE_TOOL(Name, State)                                                       \
    int GRX_##Name##CreateStructure(GRX_IMAGE* image) {                                    \
        return State::Create(image);                                                       \
    }                                                                                      \
    int GRX_##Name##DestroyStructure(GRX_IMAGE* image) {                                   \
        return State::Destroy(image);                                                      \
    }                                                                                      \
    int GRX_##Name##DuplicateStructure(GRX_IMAGE* destination, GRX_IMAGE* source) {        \
        return State::Duplicate(destination, source);                                      \
    }                                                                                      \
    int GRX_##Name##SetROI(GRX_IMAGE* image, int left, int top, int right, int bottom) {   \
        return State::SetRoi(image, {left, top, right, bottom});                           \
    }                                                                                      \
    GRX_ROI GRX_##Name##GetROI(GRX_IMAGE* image, int* error) {                             \
        return State::Get(image, error,                                                    \
                          [&](State& s) { return ToCallers(*image, s.Roi(*image)); });     \
    }                                                                                      \
    int GRX_##Name##ClearROI(GRX_IMAGE* image) {                                           \
        return State::ClearRoi(image);                                                     \
    }                                                                                      \
    int GRX_##Name##SetROIFlag(GRX_IMAGE* image, int flag) {                               \
        return State::Do(image, [&](State& s) { s.roiFlag = flag; });                      \
    }                                                                                      \
    int GRX_##Name##GetROIFlag(GRX_IMAGE* image, int* error) {                             \
        return State::Get(image, error, &State::roiFlag);                                  \
    }                                                                                      \
    int GRX_##Name##DrawROI(GRX_IMAGE* image) {                                            \
        return State::DrawRoi(image, image, 0);                                            \
    }                                                                                      \
    int GRX_##Name##DrawROIIndirect(GRX_IMAGE* source, GRX_IMAGE* destination, int copy) { \
        return State::DrawRoi(source, destination, copy);                                  \
    }
