// The result database that the document holds open while it lives, when the settings ask for one.
#pragma once

#include <functional>

#include "app/document/document_facet.h"

namespace kep {

class CResultSet;
enum class DatabaseOutcome;

class ResultDatabaseFacet : public DocumentFacet<ResultDatabaseFacet> {
public:
    ResultDatabaseFacet();
    ~ResultDatabaseFacet();

    /// Connects to the data source "KEP Measurement" and selects its results, away from the
    /// window: another program may hold the database locked for as long as it likes. `opened`
    /// hears the outcome on this thread, at once when it comes within a moment, and otherwise
    /// when it comes; meanwhile the status line says that the database is busy, and closing does
    /// not wait for it. A failure leaves the document without a database.
    void ConnectDatabase(std::function<void(DatabaseOutcome)> opened);
    /// Null while no database is open.
    CResultSet* GetResultSet();

private:
    void TakeDatabase();

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
