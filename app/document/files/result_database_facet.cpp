#include "app/document/files/result_database_facet.h"

#include <QTimer>
#include <chrono>
#include <future>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/document/view_roles.h"
#include "engine/output/links/result_set.h"
#include "platform/links/odbc.h"
#include "platform/log.h"

namespace kep {
namespace {

/// How long the window waits for the database before it goes on without it.
constexpr std::chrono::milliseconds kPatience{2000};
constexpr std::chrono::milliseconds kLooksAgainEvery{250};
constexpr std::string_view kBusy = "The result database is busy: it opens when it is free";

struct Opening {
    DatabaseOutcome outcome = DatabaseOutcome::NoConnection;
    std::unique_ptr<OdbcDatabase> database;
    std::unique_ptr<CResultSet> results;
};

Opening Open() {
    std::string error;
    Opening opening;
    opening.database = CResultSet::Connect(CResultSet::kDocumentConnect, error);
    if (!opening.database) {
        Log("The result database does not open: " + error);
        return opening;
    }
    opening.results = std::make_unique<CResultSet>(*opening.database);
    if (!opening.results->Open(error)) {
        Log("The result table does not open: " + error);
        return {.outcome = DatabaseOutcome::NoResultSet};
    }
    opening.outcome = DatabaseOutcome::Opened;
    return opening;
}

}  // namespace

// The result set borrows the connection, so it goes first; an opening still under way is waited
// for before either.
struct ResultDatabaseFacet::State {
    std::unique_ptr<OdbcDatabase> database;
    std::unique_ptr<CResultSet> results;
    std::future<Opening> opening;
    std::function<void(DatabaseOutcome)> opened;
    std::unique_ptr<QTimer> looking;
};

ResultDatabaseFacet::ResultDatabaseFacet() = default;

ResultDatabaseFacet::~ResultDatabaseFacet() = default;

void ResultDatabaseFacet::ConnectDatabase(std::function<void(DatabaseOutcome)> opened) {
    State& state = *m_state;
    state.looking.reset();
    if (state.opening.valid())
        state.opening.wait();
    state.results.reset();
    state.database.reset();
    state.opened = std::move(opened);
    state.opening = std::async(std::launch::async, Open);
    // A real wait: the database belongs to another program, not to the program's own clock.
    if (state.opening.wait_for(kPatience) == std::future_status::ready) {
        TakeDatabase();
        return;
    }
    Log(std::string{kBusy});
    state.looking = std::make_unique<QTimer>();
    QObject::connect(state.looking.get(), &QTimer::timeout, [this] {
        State& state = *m_state;
        // The views come after the database, so the line is written from here.
        Doc().SendViewMessage(&ControlStripRole::ShowNotice, std::string{kBusy});
        if (state.opening.wait_for(std::chrono::milliseconds{0}) != std::future_status::ready)
            return;
        Doc().SendViewMessage(&ControlStripRole::ShowNotice, std::string{});
        TakeDatabase();
    });
    state.looking->start(kLooksAgainEvery);
}

void ResultDatabaseFacet::TakeDatabase() {
    State& state = *m_state;
    if (state.looking)
        state.looking->stop();
    Opening opening = state.opening.get();
    state.database = std::move(opening.database);
    state.results = std::move(opening.results);
    if (const auto opened = std::exchange(state.opened, {}))
        opened(opening.outcome);
}

CResultSet* ResultDatabaseFacet::GetResultSet() {
    return m_state->results.get();
}

void OpenResultDatabase(CKEDoc& doc, std::function<void(DatabaseOutcome)> opened) {
    doc.ConnectDatabase(std::move(opened));
}

}  // namespace kep
