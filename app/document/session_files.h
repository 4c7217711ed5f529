// What the document keeps between sessions beside the profile. None of it is needed to start.
// Each save is false when the file could not be written.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace kep {

class CKEDoc;

/// The style of text annotations and the names of defects: "annot.pst".
void LoadAnnotations(CKEDoc& doc);
bool SaveAnnotations(CKEDoc& doc);
/// Under the `AutoAddText` option, the last step's first result as a text annotation.
void AddResultLabel(CKEDoc& doc);
void ClearAnnotationTexts(CKEDoc& doc);

/// The working image's chain of filters.
void OpenImageProcess(CKEDoc& doc);
bool SaveImageProcess(CKEDoc& doc);

/// If it has changed: the collection's database, and its first record as "idata.pst".
bool SaveImageDatabase(CKEDoc& doc);

/// The file `name` of the settings folder. Earlier versions kept it in `earlierFolder`, beside the
/// part programs; it moves once, where none is yet. Returns the file to use: the earlier one where
/// it could not be moved.
std::filesystem::path MoveIntoSettings(const std::filesystem::path& earlierFolder,
                                       std::string_view name);

/// "matrix.pst"
void OpenRunMatrix(CKEDoc& doc);
bool SaveRunMatrix(CKEDoc& doc);

enum class DatabaseOutcome { Opened, NoConnection, NoResultSet };

/// Connects to the data source "KEP Measurement" until the document goes, and tells `opened` how
/// it went, perhaps later: a database that another program holds does not hold up the window. A
/// failure leaves it closed.
void OpenResultDatabase(CKEDoc& doc, std::function<void(DatabaseOutcome)> opened);

}  // namespace kep
