// A database reached through the system's ODBC driver manager: a connection, and the rows that a
// query selects, read one after another. Texts are cut to a bound that the caller gives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kep {

class OdbcRows;

class OdbcDatabase {
public:
    /// "DSN=name", or a string that names a driver and its database. Nothing when the driver
    /// manager, the driver or the database refuses; `error` then holds what they said.
    static std::unique_ptr<OdbcDatabase> Connect(std::string_view connection, std::string& error);

    ~OdbcDatabase();
    OdbcDatabase(const OdbcDatabase&) = delete;
    OdbcDatabase& operator=(const OdbcDatabase&) = delete;

    /// Runs one statement; its rows, if it selects any, come one after another. Nothing when it
    /// fails; `error` then holds why.
    std::unique_ptr<OdbcRows> Query(std::string_view sql, std::string& error);

private:
    struct Handles;
    explicit OdbcDatabase(std::unique_ptr<Handles> handles);

    std::unique_ptr<Handles> m_handles;
};

class OdbcRows {
public:
    ~OdbcRows();
    OdbcRows(const OdbcRows&) = delete;
    OdbcRows& operator=(const OdbcRows&) = delete;

    /// On to the next row; false after the last.
    bool Next();
    /// Columns count from 1. Nothing for NULL or a value that does not convert.
    std::optional<std::string> Text(int column, std::size_t most);
    std::optional<std::int32_t> Integer(int column);
    std::optional<double> Real(int column);

private:
    friend class OdbcDatabase;
    struct Statement;
    explicit OdbcRows(std::unique_ptr<Statement> statement);
    template <class Value>
    std::optional<Value> Number(int column, short type);

    std::unique_ptr<Statement> m_statement;
};

}  // namespace kep
