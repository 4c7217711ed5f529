// A small part program of any file version, assembled byte by byte without the engine's help.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "tests/kit/platform/hand_bytes.h"

namespace kep {

// What differs between the files the tests need. The defaults describe the newest layout. The
// members are not checked against one another, so a test can ask for a contradiction the engine
// has to refuse, such as groupLimit 0 with groupSize 1.
struct ProgramLayout {
    std::uint16_t version = 6;
    std::uint16_t itemSchema = 5;
    std::uint16_t toolSchema = 3;
    int formats = 8;
    std::uint16_t imageWidth = 640;
    std::uint16_t imageHeight = 480;
    std::int32_t pictureWidth = 4;
    std::int32_t pictureHeight = 2;
    std::int32_t pictureBits = 8;
    std::int32_t groupSize = 1;
    std::int32_t groupLimit = 3;
};

/// Two steps, "Hole" then "Größe", which the file holds in the other order; one internal item, one
/// frame, one tool 20 pixels right of and 40 above the image centre, one variable, and a buffer of
/// each sort.
class HandProgram : private HandBytes {
public:
    // The calls follow the order of the sections in the file, so moving one changes the layout.
    // Nothing written earlier is patched later.
    explicit HandProgram(ProgramLayout layout = {}) : m_layout(layout) {
        Header();
        if (m_layout.version >= 6)
            PreviewAndGroups();
        Formats();
        Frames();
        Tools();
        // The list of upper-case names gives the step order; the name and item pairs after it
        // stand the other way round. An octal escape ends after three digits, so the E after \337
        // remains a letter of its own.
        U16(2).Str("HOLE").Str("GR\326\337E");
        U16(2).Str("GR\326\337E").Item("Gr\366\337e", 151, true);
        Str("HOLE").Item("Hole", 7, false);
        U16(1).Str(".1").U16(1).Str(".1").Item(".1", 1, false);
        Variables();
        Buffers();
    }

    const Bytes& Content() const { return bytes; }

private:
    // Hides the base method to return HandProgram, so that a chain can go on with Object, Item or
    // Doubles.
    HandProgram& U16(std::uint16_t value) {
        HandBytes::U16(value);
        return *this;
    }

    HandProgram& Str(std::string_view text) {
        HandBytes::Str(text);
        return *this;
    }

    /// Classes and objects are numbered in one sequence, a class before its first object.
    HandProgram& Object(const std::string& name, std::uint16_t schema) {
        // emplace leaves a known name with its old index. A new class takes one number and its
        // object the next: with eight formats, CFormat is 1 and its objects are 2 to 9, so CFrame
        // becomes 10 and its object 11.
        if (const auto [known, isNew] = m_classes.emplace(name, m_nextIndex); isNew) {
            NewClass(name, schema);
            ++m_nextIndex;
        } else {
            KnownClass(known->second);
        }
        ++m_nextIndex;
        return *this;
    }

    // Consecutive values give neighbouring fields different contents, so a field read from the
    // wrong place shows up: Doubles(20.0, 17) writes 20 to 36.
    void Doubles(double first, int count) {
        for (int i = 0; i < count; ++i)
            F64(first + i);
    }

    void Words(int first, int count) {
        for (int i = 0; i < count; ++i)
            U16(static_cast<std::uint16_t>(first + i));
    }

    void Header() {
        Str("KEP").Str("").U16(m_layout.version).U16(1).U16(0).F64(0.0004).F64(0.0005);
        Words(11, 5);
        if (m_layout.version >= 4) {
            Words(16, 8);
            U16(m_layout.imageWidth).U16(m_layout.imageHeight);
        }
        if (m_layout.version >= 2) {
            Str("created").Str("modified").U16(2).Str("Ann").Str("P-7");
            return;
        }
        for (const char* text : {"1", "2", "3", "4", "5", "6", "created", "modified", "7", "8", "9",
                                 "w", "x", "y", "z"})
            Str(text);
    }

    void PreviewAndGroups() {
        Str("Bracket, side A").I32(m_layout.pictureWidth).I32(m_layout.pictureHeight);
        I32(m_layout.pictureBits);
        const int pixels = m_layout.pictureWidth * m_layout.pictureHeight;
        // Eight-bit pixels take one byte and other depths three, with no padding at the row ends:
        // 4 x 2 gives 8 bytes, 5 x 2 at 24 bits gives 30. The cast lets the values wrap after 255
        // in larger pictures.
        for (int i = 0; i < pixels * (m_layout.pictureBits == 8 ? 1 : 3); ++i)
            U8(static_cast<std::uint8_t>(i + 1));

        // The record of 42 and nine floats is written whatever groupSize says, so a test that
        // changes the size or the limit leaves the bytes around them as they were.
        Str("Pads").I32(7).I32(m_layout.groupSize).I32(m_layout.groupLimit).I32(0).I32(42);
        for (int i = 1; i <= 9; ++i)
            F32(static_cast<float>(i));
        for (int group = 1; group < 10; ++group)
            Str("").I32(-1).I32(0).I32(0).I32(0);
    }

    void Formats() {
        U16(static_cast<std::uint16_t>(m_layout.formats));
        for (int i = 0; i < m_layout.formats; ++i) {
            Object("CFormat", 1).U16(2).U16(9).U16(12).U16(0).U16(1).U16(4).U16(3);
            Str("start").Str("#").U16(1).U16(6).U16(2).U16(3).U16(7);
        }
    }

    void Frames() {
        U16(1).Object("CFrame", 1).Str("MCS");
        if (m_layout.version < 3) {
            U16(0).U16(1).Doubles(1.0, 3);
        } else {
            U16(999).U16(2).U32(0).U16(1);
            Doubles(1.0, 4);
        }
        Zeros(3 * sizeof(double));
        for (const double value : {1, 0, 0, 0, 1, 0, 0, 0, 1})
            F64(value);
    }

    void Tools() {
        // From schema 3 the key is text and the tool number 32 bits wide; before that both are
        // 16-bit numbers.
        const bool wide = m_layout.toolSchema >= 3;
        U16(m_layout.toolSchema).F64(0).F64(0).U16(1);
        wide ? Str("65535") : U16(65535);
        Object("CTool", 1).U16(2);
        wide ? U32(65535) : HandBytes::U16(65535);
        U16(m_layout.imageWidth / 2 + 20).U16(m_layout.imageHeight / 2 - 40).U16(30).U16(50);
        Zeros(2 + 9 * 8 + 2 * 2 + 2 * 8 + 7 * 2 + 4 * 4);
        if (m_layout.toolSchema >= 2)
            I32(20).I32(40);
    }

    void Item(std::string_view name, std::uint16_t kind, bool withResult) {
        const std::uint16_t schema = m_layout.itemSchema;
        // The tool number and the line lists widen to 32 bits in schema 5. 65535 and 40000 fit
        // both widths, and 40000 would turn negative if read as a signed 16-bit value.
        const auto number = [&](std::uint16_t value) {
            schema >= 5 ? U32(value) : HandBytes::U16(value);
        };
        Object("CItem", schema).Str(name).Str("title").Str("MCS").Str("text").U16(kind);
        number(65535);
        U16(3).U16(5).U16(0).U32(0x5).U32(0x40).U32(0x10321).U32(0x144);
        Doubles(10.0, 3);
        Words(0x1201, 4);
        Doubles(20.0, 17);
        if (schema >= 2) {
            U16(6).U16(7);
            Words(0x3401, schema >= 3 ? 8 : 4);
        }
        if (schema >= 4)
            U16(8);
        U16(1).Str(withResult ? "Hole" : ".1").U16(withResult);
        if (withResult)
            Result();
        U16(2);
        number(40000);
        number(1);
        U16(1);
        number(9);
    }

    void Result() {
        Object("CResult", 1);
        if (m_layout.version >= 3)
            U16(1);
        U16(1).U16(2).U16(0x5408).U16(3).U16(1).Str("name").Str("Diameter").Str("loop").Str("B2");
        Doubles(50.0, m_layout.version >= 3 ? 10 : 6);
    }

    void Variables() {
        const bool withStrings = m_layout.version >= 5;
        if (withStrings)
            U16(5);
        U16(1).Object("CVariable", 1);
        if (withStrings)
            U16(5);
        Str("COUNT").U16(1).I32(17).Zeros(3 * sizeof(double));
        if (withStrings)
            Str("");
        Zeros(withStrings ? 8 : 6);
    }

    void Buffers() {
        // The first of the two lists is empty, so the point sits in the second. CObList is written
        // as a new class once; the later lists refer to its number.
        U16(2).Object("CObList", 0).U16(0).Object("CObList", 0).U16(1);
        Object("CBufferPoint", 1).Str("Hole").Str("text").U16(7).Doubles(60.0, 4);
        U16(1).Object("CObList", 0).U16(1);
        Object("CBufferMeas", 1).U16(151).Str("Size").Str("title").F64(0.25).U32(70000);
    }

    ProgramLayout m_layout;
    std::map<std::string, std::uint16_t> m_classes;
    std::uint16_t m_nextIndex = 1;
};

}  // namespace kep
