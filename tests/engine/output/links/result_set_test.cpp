/*
 * Checks how CResultSet opens a table over ODBC and what its members hold afterwards. Every test
 * has a database file of its own in a temporary folder, and those that need a table make and fill
 * it through Run. The test then connects anew and reads through CResultSet, so the values it sees
 * have passed through the driver and the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/output/links/result_set.h"
#include "platform/links/odbc.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// A data source of the test's own, through an odbc.ini that only this process reads.
class ResultDatabase : public testing::Test {
protected:
    // ODBCINI has to be set before the first Connect, since the driver manager finds the source
    // through it. The section name must be the source that kSource asks for.
    ResultDatabase() {
        const std::filesystem::path ini =
            folder.Write("odbc.ini", fmt::format("[KEP Measurement]\nDriver=SQLite3\nDatabase={}\n",
                                                 (folder / "results.db").string()));
        // The text is copied before setenv runs, because setenv may overwrite or free what getenv
        // points to.
        if (const char* previous = std::getenv("ODBCINI"))
            m_previous = previous;
        setenv("ODBCINI", ini.c_str(), 1);
    }
    ~ResultDatabase() override {
        if (m_previous)
            setenv("ODBCINI", m_previous->c_str(), 1);
        else
            unsetenv("ODBCINI");
    }

    // The connection lasts for one statement and closes on return; what carries over to the next
    // is in the file. A failed ASSERT leaves Run only, and the calling test goes on to its next
    // line.
    void Run(std::string_view statement) {
        std::string error;
        std::unique_ptr<OdbcDatabase> database = CResultSet::Connect(kSource, error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(database->Query(statement, error)) << error;
    }

    static constexpr std::string_view kSource = CResultSet::kDocumentConnect;
    // The INSERT lines without a column list depend on this order. Pass/Fail needs its brackets,
    // as SQL would take the bare slash for a division.
    static constexpr std::string_view kTable =
        "CREATE TABLE Main (ID INTEGER PRIMARY KEY, PartNumber TEXT, LotNumber TEXT, "
        "SerialNumber TEXT, Date TEXT, Time TEXT, Operator TEXT, Program TEXT, Name TEXT, "
        "Type TEXT, Reference TEXT, [Pass/Fail] TEXT, Actual REAL, Minus REAL, Nominal REAL, "
        "Plus REAL)";

    TempFolder folder;

private:
    // Stays empty when ODBCINI was not set, so that the destructor can tell an unset variable from
    // one set to an empty text.
    std::optional<std::string> m_previous;
};

TEST_F(ResultDatabase, HoldsTheLastRowOfTheTable) {
    Run(kTable);
    Run("INSERT INTO Main VALUES (1, 'P-1', 'L7', 'S1', '12/28/2026', '10:00:00', 'Ann', "
        "'part.prg', 'Circle1', 'Diameter', 'A1', 'PASS', 4.05, 0.01, 4.0, 0.1)");
    // Differs from the first row in ID, serial number, reference, verdict and actual, so those
    // checks fail if row 1 is read. The NULL reference has to arrive as an empty text.
    Run("INSERT INTO Main VALUES (2, 'P-1', 'L7', 'S2', '12/28/2026', '10:05:00', 'Ann', "
        "'part.prg', 'Circle1', 'Diameter', NULL, 'FAIL', 4.2, 0.01, 4.0, 0.1)");
    std::string error;
    std::unique_ptr<OdbcDatabase> database = CResultSet::Connect(kSource, error);
    ASSERT_TRUE(database) << error;
    CResultSet results{*database};
    ASSERT_TRUE(results.Open(error)) << error;
    ASSERT_FALSE(results.IsEOF());
    EXPECT_EQ(results.m_ID, 2);
    EXPECT_EQ(results.m_SerialNumber, "S2");
    EXPECT_EQ(results.m_Reference, "");
    EXPECT_EQ(results.m_PassFail, "FAIL");
    // Compared exactly: a value passed through a float or a rounded text would no longer equal
    // 4.2.
    EXPECT_EQ(results.m_Actual, 4.2);
    EXPECT_EQ(results.m_Plus, 0.1);
    EXPECT_EQ(results.GetDefaultSQL(), "[Main]");
}

// A text column holds at most 255 characters: a longer text is cut there, and never inside a
// character that takes more than one byte.
TEST_F(ResultDatabase, HoldsTextsOfUpTo255CharactersAndCutsLongerOnes) {
    // 255 characters in 257 bytes.
    const std::string operatorName = "Ren\u00e9e " + std::string(248, 'o') + "\u00e9";
    const std::string program(255, 'p');
    // 300 characters, of which the 255th is the two-byte one. The cut comes right after it, at
    // byte 256; a cut at 255 bytes would split it.
    const std::string name = std::string(254, 'n') + "\u00e9" + std::string(45, 'n');
    const std::string reference = std::string(100, 'r') + "\u00b0\u00b0" + std::string(200, 'r');
    Run(kTable);
    Run(
        fmt::format("INSERT INTO Main (ID, Operator, Program, Name, Reference) VALUES "
                    "(1, '{}', '{}', '{}', '{}')",
                    operatorName, program, name, reference));
    std::string error;
    std::unique_ptr<OdbcDatabase> database = CResultSet::Connect(kSource, error);
    ASSERT_TRUE(database) << error;
    CResultSet results{*database};
    ASSERT_TRUE(results.Open(error)) << error;
    EXPECT_EQ(results.m_Operator, operatorName);
    EXPECT_EQ(results.m_Program, program);
    EXPECT_EQ(results.m_Name, name.substr(0, 256)) << "254 + 1 characters";
    // 100 + 2 + 153 characters, in 257 bytes.
    EXPECT_EQ(results.m_Reference, reference.substr(0, 257));
}

// A table without rows is no error: Open succeeds, IsEOF tells that nothing was read, and the ID
// is 0.
TEST_F(ResultDatabase, AnEmptyTableOpensWithoutARow) {
    Run(kTable);
    std::string error;
    std::unique_ptr<OdbcDatabase> database = CResultSet::Connect(kSource, error);
    ASSERT_TRUE(database);
    CResultSet results{*database};
    ASSERT_TRUE(results.Open(error)) << error;
    EXPECT_TRUE(results.IsEOF());
    EXPECT_EQ(results.m_ID, 0);
}

TEST_F(ResultDatabase, AMissingSourceOrTableIsReported) {
    std::string error;
    // One letter short of the section in odbc.ini, so the driver manager has no such source.
    EXPECT_FALSE(CResultSet::Connect("ODBC;DSN=KE Measurement", error));
    EXPECT_FALSE(error.empty());

    std::unique_ptr<OdbcDatabase> database = CResultSet::Connect(kSource, error);
    ASSERT_TRUE(database) << error;
    CResultSet results{*database};
    // Without this, text left by the failed Connect above could satisfy the last check, even if
    // Open reported nothing.
    error.clear();
    EXPECT_FALSE(results.Open(error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace kep
