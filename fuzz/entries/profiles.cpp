// Settings files, and the files of the operator's languages as archives and as text.
#include <string>

#include "app/ui/language/lang_text.h"
#include "fuzz/entries/families.h"
#include "fuzz/entries/machine.h"
#include "platform/files/profile.h"

namespace kep::fuzz {

void ReadProfiles(Input input) {
    const auto [reader, rest] = Choose(input, 3);
    Workstation& machine = Machine();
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
    default: {
        CLangText language;
        if (language.ImportText(AsFile(rest, "fuzz_lng.txt"))) [[maybe_unused]]
            const bool saved = language.ExportText(machine.installation / "out.txt");
        break;
    }
    }
}

}  // namespace kep::fuzz
