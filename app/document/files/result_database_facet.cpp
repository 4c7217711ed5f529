#include "app/document/files/result_database_facet.h"

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "engine/output/links/result_set.h"
#include "platform/links/odbc.h"
#include "platform/log.h"

namespace kep {

// The result set borrows the connection, so it goes first.
struct ResultDatabaseFacet::State {
    std::unique_ptr<OdbcDatabase> database;
    std::unique_ptr<CResultSet> results;
};

ResultDatabaseFacet::ResultDatabaseFacet() = default;

ResultDatabaseFacet::~ResultDatabaseFacet() = default;

DatabaseOutcome ResultDatabaseFacet::ConnectDatabase() {
    State& state = *m_state;
    state = {};
    std::string error;
    std::unique_ptr<OdbcDatabase> database =
        CResultSet::Connect(CResultSet::kDocumentConnect, error);
    if (!database) {
        Log("The result database does not open: " + error);
        return DatabaseOutcome::NoConnection;
    }
    auto results = std::make_unique<CResultSet>(*database);
    if (!results->Open(error)) {
        Log("The result table does not open: " + error);
        return DatabaseOutcome::NoResultSet;
    }
    state.database = std::move(database);
    state.results = std::move(results);
    return DatabaseOutcome::Opened;
}

CResultSet* ResultDatabaseFacet::GetResultSet() {
    return m_state->results.get();
}

DatabaseOutcome OpenResultDatabase(CKEDoc& doc) {
    return doc.ConnectDatabase();
}

}  // namespace kep
