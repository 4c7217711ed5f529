// The result table "[Main]" of the result database: one row for each measured result of a part.
// The program selects the whole table and holds its last row; it writes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kep {

class OdbcDatabase;

class CResultSet {
public:
    /// What the document connects to.
    static constexpr std::string_view kDocumentConnect = "ODBC;DSN=KEP Measurement";

    /// Connects to a data source named as the class library names it, with or without its leading
    /// "ODBC;". Nothing when it fails; `error` then says why.
    static std::unique_ptr<OdbcDatabase> Connect(std::string_view connect, std::string& error);

    explicit CResultSet(OdbcDatabase& database);

    /// Used only when no connection is given.
    std::string GetDefaultConnect() const { return "ODBC;DSN=KE Measurement"; }
    std::string GetDefaultSQL() const { return "[Main]"; }

    /// Selects the table's 16 columns and keeps its last row, if it has one. False, with `error`
    /// saying why, when the table cannot be selected.
    bool Open(std::string& error);
    /// No row was kept: the table is empty, or it has not been opened.
    bool IsEOF() const { return !m_hasRow; }

    std::int32_t m_ID = 0;
    std::string m_PartNumber;
    std::string m_LotNumber;
    std::string m_SerialNumber;
    std::string m_Date;
    std::string m_Time;
    std::string m_Operator;
    std::string m_Program;
    std::string m_Name;
    std::string m_Type;
    std::string m_Reference;
    std::string m_PassFail;
    double m_Actual = 0.0;
    double m_Minus = 0.0;
    double m_Nominal = 0.0;
    double m_Plus = 0.0;

private:
    OdbcDatabase& m_database;
    bool m_hasRow = false;
};

}  // namespace kep
