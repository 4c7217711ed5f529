#include "app/document/files/result_database_facet.h"

#include <QTimer>
#include <chrono>
#include <future>
#include <thread>

#include "app/document/document.h"
#include "app/document/session_files.h"
#include "app/document/view_roles.h"
#include "app/ui/language/phrase.h"
#include "engine/output/links/result_set.h"
#include "platform/links/odbc.h"
#include "platform/log.h"

namespace kep {
namespace {

/// How long the window waits for the database before it goes on without it.
constexpr std::chrono::milliseconds kPatience{2000};
constexpr std::chrono::milliseconds kLooksAgainEvery{250};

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

/// On a thread of its own that nobody joins: closing the window must not wait for another
/// program's lock. A connection that opens after the document has gone is closed there.
std::future<Opening> OpenAside() {
    std::promise<Opening> promise;
    std::future<Opening> opening = promise.get_future();
    std::thread{[promise = std::move(promise)]() mutable { promise.set_value(Open()); }}.detach();
    return opening;
}

}  // namespace

// The result set borrows the connection, so it goes first.
struct ResultDatabaseFacet::State {
    std::unique_ptr<OdbcDatabase> database;
    std::unique_ptr<CResultSet> results;
    std::future<Opening> opening;
    std::function<void(DatabaseOutcome)> opened;
    std::unique_ptr<QTimer> looking;
    bool toldBusy = false;
};

ResultDatabaseFacet::ResultDatabaseFacet() = default;

ResultDatabaseFacet::~ResultDatabaseFacet() = default;

void ResultDatabaseFacet::ConnectDatabase(std::function<void(DatabaseOutcome)> opened) {
    State& state = *m_state;
    state.looking.reset();
    state.results.reset();
    state.database.reset();
    state.opened = std::move(opened);
    state.toldBusy = false;
    state.opening = OpenAside();
    // A real wait: the database belongs to another program, not to the program's own clock.
    if (state.opening.wait_for(kPatience) == std::future_status::ready) {
        TakeDatabase();
        return;
    }
    Log(Tr(TextId::ResultDatabaseBusy));
    state.looking = std::make_unique<QTimer>();
    QObject::connect(state.looking.get(), &QTimer::timeout, [this] {
        State& state = *m_state;
        const bool ready =
            state.opening.wait_for(std::chrono::milliseconds{0}) == std::future_status::ready;
        // The views come after the database, so the line is written from here, once.
        if (!ready && !std::exchange(state.toldBusy, true))
            Doc().SendViewMessage(&ControlStripRole::ShowNotice, Tr(TextId::ResultDatabaseBusy));
        if (!ready)
            return;
        if (state.toldBusy)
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
