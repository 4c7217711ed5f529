#include "platform/links/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <fmt/format.h>

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kep {
namespace {

/// The driver manager keeps what it reads of its ini files in libraries that it unloads again,
/// after which the leak check can no longer tell whose those allocations were.
struct DriverManagerScope {
#if defined(__SANITIZE_ADDRESS__)
    DriverManagerScope() {
        __lsan_disable();
    }
    ~DriverManagerScope() {
        __lsan_enable();
    }
#endif
};

class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent) : m_type{type} {
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &m_handle)))
            m_handle = SQL_NULL_HANDLE;
    }
    ~Handle() {
        if (m_handle != SQL_NULL_HANDLE)
            SQLFreeHandle(m_type, m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }
    SQLHANDLE Get() const { return m_handle; }
    SQLSMALLINT Type() const { return m_type; }

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

std::string Diagnostics(const Handle& handle) {
    std::string text;
    SQLCHAR state[6] = {};
    SQLCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(handle.Type(), handle.Get(), record, state, &native, message,
                                     sizeof message, &length));
         ++record) {
        if (!text.empty())
            text += "\n";
        text += fmt::format("{}: {}", reinterpret_cast<const char*>(state),
                            reinterpret_cast<const char*>(message));
    }
    return text.empty() ? "no answer from the driver manager" : text;
}

}  // namespace

struct OdbcDatabase::Handles {
    Handle environment{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    std::optional<Handle> connection;
    bool connected = false;

    ~Handles() {
        if (connected)
            SQLDisconnect(connection->Get());
    }
};

struct OdbcRows::Statement {
    explicit Statement(const Handle& connection) : handle{SQL_HANDLE_STMT, connection.Get()} {}
    Handle handle;
};

std::unique_ptr<OdbcDatabase> OdbcDatabase::Connect(std::string_view connection,
                                                    std::string& error) {
    [[maybe_unused]] const DriverManagerScope scope;
    auto handles = std::make_unique<Handles>();
    if (!handles->environment ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(handles->environment.Get(), SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        error = "no ODBC driver manager";
        return nullptr;
    }
    handles->connection.emplace(SQL_HANDLE_DBC, handles->environment.Get());
    if (!*handles->connection) {
        error = Diagnostics(handles->environment);
        return nullptr;
    }
    std::string text{connection};
    SQLCHAR completed[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result = SQLDriverConnect(handles->connection->Get(), nullptr,
                                              reinterpret_cast<SQLCHAR*>(text.data()),
                                              static_cast<SQLSMALLINT>(text.size()), completed,
                                              sizeof completed, &length, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
        error = Diagnostics(*handles->connection);
        return nullptr;
    }
    handles->connected = true;
    return std::unique_ptr<OdbcDatabase>{new OdbcDatabase{std::move(handles)}};
}

OdbcDatabase::OdbcDatabase(std::unique_ptr<Handles> handles) : m_handles{std::move(handles)} {}

OdbcDatabase::~OdbcDatabase() = default;

std::unique_ptr<OdbcRows> OdbcDatabase::Query(std::string_view sql, std::string& error) {
    auto statement = std::make_unique<OdbcRows::Statement>(*m_handles->connection);
    if (!statement->handle) {
        error = Diagnostics(*m_handles->connection);
        return nullptr;
    }
    std::string text{sql};
    if (!SQL_SUCCEEDED(SQLExecDirect(statement->handle.Get(),
                                     reinterpret_cast<SQLCHAR*>(text.data()),
                                     static_cast<SQLINTEGER>(text.size())))) {
        error = Diagnostics(statement->handle);
        return nullptr;
    }
    return std::unique_ptr<OdbcRows>{new OdbcRows{std::move(statement)}};
}

OdbcRows::OdbcRows(std::unique_ptr<Statement> statement) : m_statement{std::move(statement)} {}

OdbcRows::~OdbcRows() = default;

bool OdbcRows::Next() {
    return SQL_SUCCEEDED(SQLFetch(m_statement->handle.Get()));
}

std::optional<std::string> OdbcRows::Text(int column, std::size_t most) {
    std::vector<SQLCHAR> buffer(most + 1);
    SQLLEN length = 0;
    const SQLRETURN result =
        SQLGetData(m_statement->handle.Get(), static_cast<SQLUSMALLINT>(column), SQL_C_CHAR,
                   buffer.data(), static_cast<SQLLEN>(buffer.size()), &length);
    if (!SQL_SUCCEEDED(result) || length == SQL_NULL_DATA)
        return std::nullopt;
    // A longer text comes back cut, and reports its whole length.
    const std::size_t kept = length == SQL_NO_TOTAL || length < 0
                                 ? most
                                 : std::min(static_cast<std::size_t>(length), most);
    return std::string{reinterpret_cast<const char*>(buffer.data()), kept};
}

template <class Value>
std::optional<Value> OdbcRows::Number(int column, short type) {
    Value value{};
    SQLLEN length = 0;
    const SQLRETURN result =
        SQLGetData(m_statement->handle.Get(), static_cast<SQLUSMALLINT>(column), type, &value,
                   sizeof value, &length);
    if (!SQL_SUCCEEDED(result) || length == SQL_NULL_DATA)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> OdbcRows::Integer(int column) {
    return Number<SQLINTEGER>(column, SQL_C_SLONG);
}

std::optional<double> OdbcRows::Real(int column) {
    return Number<SQLDOUBLE>(column, SQL_C_DOUBLE);
}

}  // namespace kep
