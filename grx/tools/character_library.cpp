/*
 * Keeps libraries of taught characters and moves them to and from disk. A library on disk is an
 * index file beside a folder of numbered bitmaps, and loading follows the index to the pictures.
 * Callers hold a library as a raw pointer that they own until they destroy it, and name a
 * character by its place in the list.
 */
#include "grx/tools/character_library.h"

#include <fmt/format.h>

#include <string>

#include "grx/core/tool.h"
#include "grx/files/file_bytes.h"
#include "platform/text/text.h"

using namespace kep;
using namespace kep::grx;
using Library = GRX_OCR_LIBRARY;

namespace {

std::string IndexFile(const char* base) {
    return fmt::format("{}.OCL", &Deref(base, GRX_INVALID_FILE_NAME));
}

std::string PictureFile(const char* base, int id) {
    return fmt::format("{}/{}.bmp", base, id);
}

// The index comes last, so that it never names a picture that was not written.
void Save(const std::vector<Library::Character>& characters, const char* base) {
    // Built first because this is where `base` is checked; the calls below use it as it is.
    const std::string indexFile = IndexFile(base);
    Require(MakeFolder(base), GRX_INVALID_FILE_NAME);
    std::string index = fmt::format("{}\r\n", characters.size());
    for (int id = 0; const auto& [code, picture] : characters) {
        WriteBitmap(*picture, PictureFile(base, id).c_str());
        index += fmt::format("{}\r\n{}\r\n", id++, code);
    }
    Require(SaveFile(indexFile, AsBytes(index)), GRX_CANNOT_WRITE);
}

Library Load(const char* base) {
    const std::string indexFile = IndexFile(base);
    Require(FileExists(indexFile), GRX_NO_INDEX_FILE);
    const auto lines = SplitLines(AsCharacters(FileReader{indexFile.c_str()}.All()));
    Require(!lines.empty(), GRX_CANNOT_READ);
    const int count = std::max(ToInt(lines.front()), 0);
    // The index needs one line for the count and two per character, so a count of 2 takes at least
    // 5 lines. The limit is tested first, which also keeps 2 * count from overflowing.
    Require(count <= Library::kMostCharacters && std::ssize(lines) > 2 * count, GRX_CANNOT_READ);

    Library library;
    // The id line names the picture, so pictures are found by id and not by position. Only the
    // first character of the code line counts.
    for (int line = 1; line < 2 * count; line += 2)
        library.characters.push_back(
            {*lines[line + 1].c_str(), ReadBitmap(PictureFile(base, ToInt(lines[line])).c_str())});
    return library;
}

// Passes ownership to the caller, who gives it back through GRX_OCRDestroyCharacterLibrary.
Library* HandOver(Library library) {
    return std::make_unique<Library>(std::move(library)).release();
}

}  // namespace

Library* GRX_OCRCreateNewCharacterLibrary(int* error) {
    return Answer(error, [] { return HandOver({}); });
}

int GRX_OCRDestroyCharacterLibrary(Library* library) {
    return Run([&] { const std::unique_ptr<Library> owned{&Deref(library, GRX_NOT_INITIALIZED)}; });
}

Library* GRX_OCRDuplicateCharacterLibrary(Library* library, int* error) {
    // The copy has its own list and codes but shares the pictures, which are const.
    return Answer(error, [&] { return HandOver(Deref(library, GRX_NOT_INITIALIZED)); });
}

int GRX_OCRGetNumCharactersInCharacterLibrary(Library* library, int* error) {
    return Answer(error, [&] { return static_cast<int>(Library::Of(library).size()); });
}

int GRX_OCRAddCharacterToCharacterLibrary(Library* library, char code, GRX_IMAGE* picture,
                                          int* error) {
    const auto add = [&] {
        // The library keeps its own copy, so the caller may change or free the picture afterwards.
        OwnedImage copy = ClonePixels(Image(picture));
        auto& characters = Library::Of(library);
        Require(code != 0, GRX_NULL_CHARACTER);
        Require(characters.size() < Library::kMostCharacters, GRX_NO_MEMORY);
        characters.push_back({code, std::move(copy)});
        return static_cast<int>(characters.size()) - 1;
    };
    // Failure answers -1, because 0 is the id of the first character.
    return Answer(error, add, -1);
}

int GRX_OCRRemoveCharacterFromCharacterLibrary(Library* library, int id) {
    return Run([&] {
        Numbered(Library::Of(library), id);
        // Later characters move down by one, so ids held by the caller may shift: after removing
        // 1, the former 2 is 1.
        library->characters.erase(library->characters.begin() + id);
    });
}

// The caller receives a separate copy to own, and changing it does not affect the library.
GRX_IMAGE* GRX_OCRGetCharacterImageFromCharacterLibrary(Library* library, int id, int* error) {
    return Answer(
        error, [&] { return ClonePixels(*Numbered(Library::Of(library), id).picture).release(); });
}

char GRX_OCRGetCharacterFromCharacterLibrary(Library* library, int id, int* error) {
    return Answer(error, [&] { return Numbered(Library::Of(library), id).code; });
}

int GRX_OCRSetCharacterInCharacterLibrary(Library* library, int id, char code) {
    return Run([&] { Numbered(Library::Of(library), id).code = code; });
}

int GRX_OCRSaveCharacterLibraryToFile(Library* library, const char* base) {
    return Run([&] { Save(Library::Of(library), base); });
}

Library* GRX_OCRLoadCharacterLibraryFromFile(const char* base, int* error) {
    return Answer(error, [&] { return HandOver(Load(base)); });
}
