// Settings files, the files of the operator's languages as archives and as text, and the other
// files kept beside the settings.
#include <string>

#include "app/ui/language/lang_text.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/drawing/picture.h"
#include "platform/files/profile.h"
#include "support/picture/process_chain_file.h"

namespace kep::fuzz {
namespace {

/// The working image's chains of enhancements, each then run over a small picture of each depth
/// that they take.
void ReadProcessChains(Input input) {
    ProcessChains chains;
    if (LoadProcessChains(input, chains) != LoadResult::Loaded)
        return;
    for (const int bits : {8, 24})
        for (int number = 1; number <= ProcessChains::kLast; ++number) {
            Picture picture{{9, 7}, bits, 0x40};
            chains.Get(number).Run(picture);
        }
}

}  // namespace

void ReadProfiles(Input input) {
    // No reader here touches the machine, so no input pays for emptying it.
    const auto [reader, rest] = Choose(input, 4);
    switch (reader) {
    case 0: {
        Profile profile{AsFile(rest, "fuzz.ini")};
        profile.GetString("Machine", "Model");
        profile.GetDouble("Machine", "Model");
        profile.WriteString("Machine", "Model", "3000");
        [[maybe_unused]] const bool saved = profile.Save();
        break;
    }
    case 1: {
        CLangText language;
        language.SetLanguageFolder(AsFile(rest, "fuzz.lng").parent_path());
        language.LoadLanguageFile("fuzz.lng");
        break;
    }
    case 2: {
        CLangText language;
        if (language.ImportText(AsFile(rest, "fuzz_lng.txt"))) [[maybe_unused]]
            const bool saved = language.ExportText(Folder() / "out.txt");
        break;
    }
    default: ReadProcessChains(rest); break;
    }
}

}  // namespace kep::fuzz
