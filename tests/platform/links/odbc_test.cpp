/*
 * Runs the ODBC wrapper against the real SQLite driver, on a database file in a temporary folder.
 * Connect and Query report failure by a null result and a message in the caller's string. Rows are
 * stepped through with Next and read by column numbers that start at 1.
 */
#include "platform/links/odbc.h"

#include <gtest/gtest.h>

#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// The SQLite driver, named without a data source of the user's.
std::string SqliteConnection(const std::filesystem::path& database) {
    return fmt::format("Driver=SQLite3;Database={}", database.string());
}

TEST(Odbc, SelectsRowsWithTheirTypesFromARealDriver) {
    const TempFolder folder;
    std::string error;
    std::unique_ptr<OdbcDatabase> database =
        OdbcDatabase::Connect(SqliteConnection(folder / "results.db"), error);
    ASSERT_TRUE(database) << error;
    // A statement without rows still returns an object, so null means failure alone.
    ASSERT_TRUE(database->Query("CREATE TABLE Main (ID INTEGER, Name TEXT, Actual REAL)", error))
        << error;
    ASSERT_TRUE(database->Query(
        "INSERT INTO Main VALUES (1, 'Circle1', 4.05), (2, NULL, NULL), (3, 'abcdef', -1.5)",
        error));

    std::unique_ptr<OdbcRows> rows =
        database->Query("SELECT [ID], [Name], [Actual] FROM [Main] ORDER BY ID", error);
    ASSERT_TRUE(rows) << error;
    ASSERT_TRUE(rows->Next());
    EXPECT_EQ(rows->Integer(1), 1);
    EXPECT_EQ(rows->Text(2, 255), "Circle1");
    EXPECT_EQ(rows->Real(3), 4.05);
    ASSERT_TRUE(rows->Next());
    // An SQL NULL comes back as no value, distinct from an empty text or 0.
    EXPECT_EQ(rows->Text(2, 255), std::nullopt);
    EXPECT_EQ(rows->Real(3), std::nullopt);
    ASSERT_TRUE(rows->Next());
    // The second argument caps the length: 'abcdef' cut to 4 gives "abcd".
    EXPECT_EQ(rows->Text(2, 4), "abcd");
    EXPECT_FALSE(rows->Next());
}

TEST(Odbc, SaysWhyItCannotConnectOrQuery) {
    std::string error;
    EXPECT_FALSE(OdbcDatabase::Connect("DSN=No Such Source Of kep", error));
    EXPECT_FALSE(error.empty());

    const TempFolder folder;
    std::unique_ptr<OdbcDatabase> database =
        OdbcDatabase::Connect(SqliteConnection(folder / "empty.db"), error);
    ASSERT_TRUE(database) << error;
    // Emptied so that the text searched below can only come from Query.
    error.clear();
    EXPECT_FALSE(database->Query("SELECT * FROM [Main]", error));
    EXPECT_NE(error.find("Main"), std::string::npos) << error;
}

}  // namespace
}  // namespace kep
