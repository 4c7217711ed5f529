/*
 * Reads the result table through ODBC and leaves its last row in the members of CResultSet. A
 * single array ties each column name to the member that receives it. The SELECT text and the
 * fetching loop both walk that array, so they agree on the order of the columns. Open uses the
 * database given to the constructor, which must outlive this object, and each row it reads
 * overwrites the one before.
 */
#include "engine/output/links/result_set.h"

#include <array>
#include <variant>

#include "platform/links/odbc.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr std::string_view kLibraryPrefix = "ODBC;";
// A text column holds 255 characters, and a character of UTF-8 takes up to four bytes.
constexpr std::size_t kMostText = 255;
constexpr std::size_t kMostTextBytes = 4 * kMostText;

using Field =
    std::variant<std::int32_t CResultSet::*, std::string CResultSet::*, double CResultSet::*>;

struct Column {
    std::string_view name;
    // The member's type decides how Open fetches the column: as text, as a real number or as an
    // integer.
    Field field;
};

// In the order of the table.
const std::array<Column, 16> kColumns{{
    {"[ID]", &CResultSet::m_ID},
    {"[PartNumber]", &CResultSet::m_PartNumber},
    {"[LotNumber]", &CResultSet::m_LotNumber},
    {"[SerialNumber]", &CResultSet::m_SerialNumber},
    {"[Date]", &CResultSet::m_Date},
    {"[Time]", &CResultSet::m_Time},
    {"[Operator]", &CResultSet::m_Operator},
    {"[Program]", &CResultSet::m_Program},
    {"[Name]", &CResultSet::m_Name},
    {"[Type]", &CResultSet::m_Type},
    {"[Reference]", &CResultSet::m_Reference},
    {"[Pass/Fail]", &CResultSet::m_PassFail},
    {"[Actual]", &CResultSet::m_Actual},
    {"[Minus]", &CResultSet::m_Minus},
    {"[Nominal]", &CResultSet::m_Nominal},
    {"[Plus]", &CResultSet::m_Plus},
}};

// Names go in as they stand, so their brackets must already be in kColumns; "[Pass/Fail]" could
// not be selected without them.
std::string SelectStatement(std::string_view table) {
    std::string statement = "SELECT ";
    for (const Column& column : kColumns) {
        // The loop variable refers into kColumns itself, so comparing addresses finds the first
        // column.
        if (&column != &kColumns.front())
            statement += ", ";
        statement += column.name;
    }
    return statement + " FROM " + std::string{table};
}

}  // namespace

std::unique_ptr<OdbcDatabase> CResultSet::Connect(std::string_view connect, std::string& error) {
    // "ODBC;DSN=X" goes on as "DSN=X"; text without the prefix is passed unchanged.
    if (connect.starts_with(kLibraryPrefix))
        connect.remove_prefix(kLibraryPrefix.size());
    return OdbcDatabase::Connect(connect, error);
}

CResultSet::CResultSet(OdbcDatabase& database) : m_database{database} {}

// A NULL reads as the column's initial value.
bool CResultSet::Open(std::string& error) {
    const std::unique_ptr<OdbcRows> rows =
        m_database.Query(SelectStatement(GetDefaultSQL()), error);
    if (!rows)
        return false;
    // Read forward to the last row, as no driver need offer to scroll.
    while (rows->Next()) {
        // ODBC counts result columns from 1, in the order of the SELECT.
        for (int index = 1; const Column& column : kColumns) {
            std::visit(
                [&]<class T>(T CResultSet::*member) {
                    if constexpr (std::is_same_v<T, std::string>)
                        this->*member =
                            Left(rows->Text(index, kMostTextBytes).value_or(""), kMostText);
                    else if constexpr (std::is_same_v<T, double>)
                        this->*member = rows->Real(index).value_or(0.0);
                    else
                        this->*member = rows->Integer(index).value_or(0);
                },
                column.field);
            ++index;
        }
        m_hasRow = true;
    }
    // An empty table also ends here; IsEOF tells it from one that gave a row.
    return true;
}

}  // namespace kep
