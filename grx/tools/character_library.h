// The taught characters, each a code with its picture.
#pragma once

#include <memory>
#include <vector>

#include "grx/api/characters.h"
#include "grx/core/image.h"

struct GRX_OCR_LIBRARY {
    static constexpr int kMostCharacters = 10000;

    // Copying a character shares its picture instead of cloning it. The picture is const, so one
    // library cannot alter what another one shows through it.
    struct Character {
        char code;
        std::shared_ptr<const GRX_IMAGE> picture;
    };

    static std::vector<Character>& Of(GRX_OCR_LIBRARY* library) {
        return kep::grx::Deref(library, GRX_NULL_LIBRARY).characters;
    }

    std::vector<Character> characters;
};
