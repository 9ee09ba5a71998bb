// The scores table in SQLite, through prepared statements only.
#include "server/score_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {

// Names and texts are kept as the bytes the game sent; the page converts them when it shows them.
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name BLOB NOT NULL,"
    " score INTEGER NOT NULL,"
    " add_text BLOB NOT NULL,"
    " received_at INTEGER NOT NULL)";

// Copies a column as raw bytes with its stored length, so embedded zero bytes survive. SQLite
// gives a null pointer both for NULL and for a zero-length blob, and both become an empty string.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// Leaves a statement ready for its next use whatever happened in this one.
struct TStatementReset {
    sqlite3_stmt* Statement;
    // Runs on every return path of Add, Best and Count. The reset lets the shared statement be
    // stepped again, and clearing the bindings keeps one call's values from reaching the next.
    ~TStatementReset() {
        sqlite3_reset(Statement);
        sqlite3_clear_bindings(Statement);
    }
};

}  // namespace

// Opens the file, creating it if needed. sqlite3_open_v2 can give a handle even when it fails, so
// the reason comes from that handle when there is one and from the result code otherwise, and the
// handle is closed before throwing.
TScoreStore::TScoreStore(const std::string& path) {
    int opened =
        sqlite3_open_v2(path.c_str(), &Database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        std::string reason = Database ? sqlite3_errmsg(Database) : sqlite3_errstr(opened);
        sqlite3_close(Database);
        throw std::runtime_error("cannot open the score database " + path + ": " + reason);
    }
    // Creates the table if it is missing and prepares the statements every later call reuses; a
    // throw from here finalizes and closes before it is passed on.
    try {
        sqlite3_stmt* create = Prepare(CreateTable);
        int created = sqlite3_step(create);
        sqlite3_finalize(create);
        if (created != SQLITE_DONE) {
            throw std::runtime_error(std::string("cannot create the scores table: ") +
                                     sqlite3_errmsg(Database));
        }
        InsertScore = Prepare("INSERT INTO scores (name, score, add_text, received_at) VALUES (?, ?, ?, ?)");
        SelectBest = Prepare(
            "SELECT id, name, score, add_text, received_at FROM scores ORDER BY score DESC, id ASC LIMIT ?");
        CountScores = Prepare("SELECT COUNT(*) FROM scores");
    } catch (...) {
        sqlite3_finalize(InsertScore);
        sqlite3_finalize(SelectBest);
        sqlite3_close(Database);
        throw;
    }
}

TScoreStore::~TScoreStore() {
    sqlite3_finalize(InsertScore);
    sqlite3_finalize(SelectBest);
    sqlite3_finalize(CountScores);
    sqlite3_close(Database);
}

sqlite3_stmt* TScoreStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(Database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(Database));
    }
    return statement;
}

bool TScoreStore::Add(const std::string& name, int32_t score, const std::string& addText,
                      int64_t receivedAt) {
    // The lock serializes use of the one prepared statement across threads. The reset guard below
    // was declared later, so it runs before the lock is released.
    std::lock_guard<std::mutex> guard(Lock);
    TStatementReset reset{InsertScore};
    // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time. The chain stops at the first call
    // that fails, and the result is true only when the step ends with SQLITE_DONE.
    return sqlite3_bind_blob(InsertScore, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK &&
           sqlite3_bind_int(InsertScore, 2, score) == SQLITE_OK &&
           sqlite3_bind_blob(InsertScore, 3, addText.data(), static_cast<int>(addText.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_bind_int64(InsertScore, 4, receivedAt) == SQLITE_OK &&
           sqlite3_step(InsertScore) == SQLITE_DONE;
}

// Rows come highest score first, and equal scores by id, so the earlier row ranks higher. A failed
// bind gives an empty list; a step that fails part-way ends the list with what was read so far.
std::vector<TStoredScore> TScoreStore::Best(int limit) {
    std::lock_guard<std::mutex> guard(Lock);
    TStatementReset reset{SelectBest};
    std::vector<TStoredScore> best;
    if (sqlite3_bind_int(SelectBest, 1, limit) != SQLITE_OK) return best;
    while (sqlite3_step(SelectBest) == SQLITE_ROW) {
        TStoredScore entry;
        entry.Id = sqlite3_column_int64(SelectBest, 0);
        entry.Name = ColumnBytes(SelectBest, 1);
        entry.Score = sqlite3_column_int(SelectBest, 2);
        entry.AddText = ColumnBytes(SelectBest, 3);
        entry.ReceivedAt = sqlite3_column_int64(SelectBest, 4);
        best.push_back(std::move(entry));
    }
    return best;
}

int64_t TScoreStore::Count() {
    std::lock_guard<std::mutex> guard(Lock);
    TStatementReset reset{CountScores};
    // Gives -1 when the count could not be read, a value no real count can take.
    return sqlite3_step(CountScores) == SQLITE_ROW ? sqlite3_column_int64(CountScores, 0) : -1;
}
