// The result database that the document holds open while it lives, when the settings ask for one.
#pragma once

#include "app/document/document_facet.h"

namespace kep {

class CResultSet;
enum class DatabaseOutcome;

class ResultDatabaseFacet : public DocumentFacet<ResultDatabaseFacet> {
public:
    ResultDatabaseFacet();
    ~ResultDatabaseFacet();

    /// Connects to the data source "KEP Measurement" and selects its results. A failure leaves
    /// the document without a database.
    DatabaseOutcome ConnectDatabase();
    /// Null while no database is open.
    CResultSet* GetResultSet();

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
