#include "app/rundialogs/operator_list.h"

#include "app/ui/language/phrase.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::uint16_t kVersion = 3;
constexpr std::size_t kEarlyFields = 9;

void Exchange(Archive& ar, OperatorList& list) {
    ar(list.total, list.titles, list.values, list.types);
    for (std::vector<std::string>& values : list.remembered)
        ar(values);
}

}  // namespace

OperatorList::OperatorList()
    : titles{Tr(Id::Operator),     Tr(Id::PartNumber), Tr(Id::LotNumber),
             Tr(Id::SerialNumber), Tr(Id::For),        Tr(Id::By),
             Tr(Id::Comment1),     Tr(Id::Comment2),   Tr(Id::Comment3)},
      types(kFields, HeaderField::Text) {
    titles.resize(kFields);
}

std::filesystem::path OperatorListFile(const std::filesystem::path& folder) {
    return RealPath("operator.pst", folder);
}

LoadResult ReadOperatorList(const std::filesystem::path& file, OperatorList& list) {
    OperatorList read = list;
    const LoadResult result = LoadArchive(file, [&](Archive& ar) {
        if (ar.Exchange(std::uint16_t{}) >= kVersion) {
            Exchange(ar, read);
        } else {
            for (std::size_t field = 0; field < kEarlyFields; ++field)
                ar(read.remembered[field]);
        }
    });
    if (result != LoadResult::Loaded)
        return result;
    // Every field keeps its title, value and type whatever the file held.
    read.titles.resize(OperatorList::kFields);
    read.values.resize(OperatorList::kFields);
    read.types.resize(OperatorList::kFields, HeaderField::Text);
    list = std::move(read);
    return result;
}

bool WriteOperatorList(const std::filesystem::path& file, const OperatorList& list) {
    OperatorList written = list;
    return SaveArchive(file, [&](Archive& ar) {
        ar.Exchange(kVersion);
        Exchange(ar, written);
    });
}

}  // namespace kep
