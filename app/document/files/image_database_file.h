// Where the image database keeps the layout that a new database starts with.
#pragma once

#include <filesystem>

namespace kep {

class CDataBaseI;
class CLeadImage;

/// "idata.pst" beside the settings: a record whose fields a new database takes.
std::filesystem::path ImageTemplateFile();

/// Replaces the records with those of the file. Without a readable file the database holds only
/// its layout, taken from the template where there is one, and saves to the file later.
void OpenImageDatabase(CDataBaseI& database, const std::filesystem::path& file);

/// Edits the record of the picture, found by its file name or added. On OK a changed layout goes
/// to every record and to the template; Cancel leaves the record as it was.
bool EditImageRecord(CDataBaseI& database, const CLeadImage& image);

}  // namespace kep
