// The run header: who measures which part, and when.
#include "app/document/document.h"
#include "app/document/hooks/app_engine.h"
#include "app/document/hooks/header_entry.h"
#include "app/ui/language/phrase.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "platform/archive/archive_file.h"
#include "platform/files/paths.h"

namespace kep {
namespace {

constexpr std::uint16_t kFirstVersionWithTitles = 3;

}  // namespace

// Fills each date and time field with the present moment and leaves the other fields alone.
void CAppEngine::StampRunHeader() {
    RunHeader& header = GetRunHeader();
    for (std::size_t field = 0; field < header.types.size(); ++field) {
        const HeaderField type = header.types[field];
        if (type != HeaderField::Date && type != HeaderField::Time)
            continue;
        // The values may be fewer than the types. With 2 values and a date in field 4 the list
        // grows to 5, with fields 2 and 3 empty; it never shrinks.
        header.values.resize(std::max(header.values.size(), field + 1));
        header.values[field] = type == HeaderField::Date ? get_date() : get_time();
    }
}

bool CAppEngine::Run(RUN_STRUCT& position) {
    StampRunHeader();
    return CEngine::Run(position);
}

void CAppEngine::SetHeader() {
    StampRunHeader();
    OnDocument([this](CKEDoc& doc) {
        // The dialog edits a copy, so Cancel leaves titles and values alone, though the stamps set
        // above remain.
        HeaderEntry entry{
            .header = GetRunHeader(),
            .showAtStart = GetControl().showHeader,
            .created = Tr(Id::Created) + ": " + GetCreationTime(),
            .modified = Tr(Id::Modified) + ": " + GetModificationTime(),
        };
        if (EditRunHeader(entry)) {
            GetRunHeader() = std::move(entry.header);
            GetControl().showHeader = entry.showAtStart;
        }
        doc.UpdateAllViews(Hint::Overlay);
    });
}

bool CAppEngine::SetupTool() {
    // Read into a copy that replaces the header only after a full load. A missing file keeps the
    // present header and still gives true.
    RunHeader header = GetRunHeader();
    const LoadResult result = LoadArchive(RealPath("operator.pst", GetPath()), [&](Archive& ar) {
        if (ar.Exchange(std::uint16_t{}) < kFirstVersionWithTitles)
            return;
        std::int32_t fieldsShown = 0;
        // The count of shown fields is not used, but must be read to reach the names behind it.
        ar(fieldsShown, header.names, header.values);
        // Brings the titles to the fixed number, whatever the file held.
        header.names.resize(RunHeader::kSize);
    });
    if (result == LoadResult::Loaded)
        GetRunHeader() = std::move(header);
    return result != LoadResult::Damaged;
}

}  // namespace kep
