// The SQLite store. At start the file is checked whole, written once (so that a read-only file or
// folder is found now, not at the first score) and switched to WAL with full syncs: a row is on
// disk when its commit returns. Rows are only ever written by the writer thread, on its own
// connection, which also reads the page back after each batch through the index of the page's
// order; the network threads only ever take the page already made.
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "server/group_commit.h"
#include "server/one_time_values.h"
#include "server/table_page.h"

namespace {

constexpr const char* CreateSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name BLOB NOT NULL,"
    " score INTEGER NOT NULL,"
    " add_text BLOB NOT NULL,"
    " received_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id ASC);"
    "CREATE TABLE IF NOT EXISTS server_starts (started_at INTEGER NOT NULL);";

constexpr const char* SelectBestSql =
    "SELECT id, name, score, add_text, received_at FROM scores ORDER BY score DESC, id ASC LIMIT ?";

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// A connection closed whatever happens.
struct TConnection {
    sqlite3* Handle = nullptr;
    ~TConnection() { sqlite3_close_v2(Handle); }
    std::string Why() const { return Handle ? sqlite3_errmsg(Handle) : "out of memory"; }
};

// A statement finalized whatever happens.
struct TStatement {
    sqlite3_stmt* Handle = nullptr;
    ~TStatement() { sqlite3_finalize(Handle); }
};

void Execute(sqlite3* database, const char* sql, const std::string& what) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(database);
        sqlite3_free(error);
        throw std::runtime_error(what + ": " + why);
    }
}

void Prepare(sqlite3* database, const char* sql, TStatement& statement) {
    if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.Handle, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(database));
}

// The whole file read and checked: damaged pages, broken indexes, rows out of order.
void CheckWhole(sqlite3* database, const std::string& path) {
    TStatement check;
    const std::string damaged = "the score database " + path + " is damaged";
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check(20)", -1, &check.Handle, nullptr) != SQLITE_OK)
        throw std::runtime_error(damaged + ": " + sqlite3_errmsg(database));
    std::string problems;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check.Handle)) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.Handle, 0));
        std::string text = line ? line : "";
        if (text == "ok") continue;
        problems += (problems.empty() ? "" : "; ") + text;
    }
    if (step != SQLITE_DONE) throw std::runtime_error(damaged + ": " + sqlite3_errmsg(database));
    if (!problems.empty()) throw std::runtime_error(damaged + ": " + problems);
}

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class TSqliteStore final : public TScoreStore {
public:
    explicit TSqliteStore(const TStoreSettings& settings)
        : Path(settings.Database), SteadyMs(settings.SteadyMs), Values(settings.ValuesPerAddress) {
        Open(settings.BusyTimeoutMs);
        Prepare(Database.Handle, "BEGIN IMMEDIATE", Begin);
        Prepare(Database.Handle, "COMMIT", Commit);
        Prepare(Database.Handle, "ROLLBACK", Rollback);
        Prepare(Database.Handle,
                "INSERT INTO scores (name, score, add_text, received_at) VALUES (?, ?, ?, ?)", Insert);
        Prepare(Database.Handle, SelectBestSql, SelectBest);
        if (!ReadPage()) throw std::runtime_error("cannot read the best scores: " + Database.Why());
        Writer = std::make_unique<TGroupCommit>([this](std::vector<TWriteItem>& batch) { WriteBatch(batch); },
                                                [this] { RefreshIfStale(); }, std::chrono::milliseconds(500),
                                                settings.MaxBatch);
    }

    ~TSqliteStore() override { Writer.reset(); }

    void Issue(const std::string& address, IssueDone done) override {
        done(TStoreOutcome::Done, Values.Issue(address, Now()));
    }

    void Add(TScoreToAdd score, AddDone done) override {
        // The value is used up here, before the row is written: if the write then fails, the
        // answer says so, and another try begins with a version check of its own.
        if (!Values.Redeem(score.ServerValue, Now())) return done(TStoreOutcome::ValueRefused);
        Writer->PushAdd(std::move(score), std::move(done));
    }

    std::shared_ptr<const std::string> Page() const override { return CurrentPage.Get(); }

    std::vector<TStoredScore> Best(int limit) override {
        TConnection reader;
        if (sqlite3_open_v2(Path.c_str(), &reader.Handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the score database: " + reader.Why());
        sqlite3_busy_timeout(reader.Handle, 5000);
        TStatement select;
        Prepare(reader.Handle, SelectBestSql, select);
        std::vector<TStoredScore> best;
        if (!ReadBest(select.Handle, limit, best))
            throw std::runtime_error("cannot read the best scores: " + reader.Why());
        return best;
    }

private:
    TOneTimeValues::Clock::time_point Now() const {
        if (!SteadyMs) return TOneTimeValues::Clock::now();
        return TOneTimeValues::Clock::time_point(std::chrono::milliseconds(SteadyMs()));
    }

    void Open(int busyTimeoutMs) {
        if (sqlite3_open_v2(Path.c_str(), &Database.Handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the score database " + Path + ": " + Database.Why());
        sqlite3_extended_result_codes(Database.Handle, 1);
        sqlite3_busy_timeout(Database.Handle, busyTimeoutMs);
        if (sqlite3_db_readonly(Database.Handle, "main") == 1)
            throw std::runtime_error("the score database " + Path +
                                     " is read-only: " + sqlite3_errstr(SQLITE_READONLY));
        CheckWhole(Database.Handle, Path);
        // Returns the mode now in force: a folder where the log cannot be made leaves the old one.
        TStatement wal;
        Prepare(Database.Handle, "PRAGMA journal_mode=WAL", wal);
        const int stepped = sqlite3_step(wal.Handle);
        const auto* text = stepped == SQLITE_ROW ? sqlite3_column_text(wal.Handle, 0) : nullptr;
        const std::string mode = text ? reinterpret_cast<const char*>(text) : "";
        const std::string why = Database.Why();
        sqlite3_reset(wal.Handle);
        if (mode != "wal")
            throw std::runtime_error("cannot keep the score database " + Path + " in WAL mode: " +
                                     (mode.empty() ? why : "it stays in " + mode + " mode"));
        Execute(Database.Handle, "PRAGMA synchronous=FULL",
                "cannot make the score database's writes durable");
        // A first write now: a file or folder that cannot be written is found before the server
        // listens, with SQLite's own reason.
        const std::string unwritable = "cannot write the score database " + Path;
        Execute(Database.Handle, "BEGIN IMMEDIATE", unwritable);
        try {
            Execute(Database.Handle, CreateSchema, unwritable);
            Execute(Database.Handle, "INSERT INTO server_starts VALUES (strftime('%s', 'now'))", unwritable);
            Execute(Database.Handle, "COMMIT", unwritable);
        } catch (...) {
            sqlite3_exec(Database.Handle, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    static bool ReadBest(sqlite3_stmt* select, int limit, std::vector<TStoredScore>& best) {
        sqlite3_reset(select);
        if (sqlite3_bind_int(select, 1, limit) != SQLITE_OK) return false;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(select)) == SQLITE_ROW) {
            TStoredScore entry;
            entry.Id = sqlite3_column_int64(select, 0);
            entry.Name = ColumnBytes(select, 1);
            entry.Score = sqlite3_column_int(select, 2);
            entry.AddText = ColumnBytes(select, 3);
            entry.ReceivedAt = sqlite3_column_int64(select, 4);
            best.push_back(std::move(entry));
        }
        sqlite3_reset(select);
        // A step that failed is no end of the rows: the page read so far would be a lie.
        return step == SQLITE_DONE;
    }

    // Reads the best scores and makes the page; on failure the last page stays, marked stale.
    bool ReadPage() {
        std::vector<TStoredScore> best;
        if (!ReadBest(SelectBest.Handle, PageLength, best)) {
            Stale = true;
            return false;
        }
        CurrentPage.Set(best);
        Stale = false;
        return true;
    }

    void RefreshIfStale() {
        if (Stale) ReadPage();
    }

    static void Answer(std::vector<TWriteItem>& batch, TStoreOutcome outcome) {
        for (TWriteItem& item : batch) item.Added(outcome);
    }

    bool Step(TStatement& statement, int& code) {
        code = sqlite3_step(statement.Handle);
        sqlite3_reset(statement.Handle);
        return code == SQLITE_DONE;
    }

    bool InsertRow(const TScoreToAdd& score, int& code) {
        sqlite3_stmt* insert = Insert.Handle;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        code = sqlite3_bind_blob(insert, 1, score.Name.data(), static_cast<int>(score.Name.size()),
                                 SQLITE_STATIC);
        if (code == SQLITE_OK) code = sqlite3_bind_int(insert, 2, score.Score);
        if (code == SQLITE_OK)
            code = sqlite3_bind_blob(insert, 3, score.AddText.data(), static_cast<int>(score.AddText.size()),
                                     SQLITE_STATIC);
        if (code == SQLITE_OK) code = sqlite3_bind_int64(insert, 4, score.ReceivedAt);
        if (code != SQLITE_OK) return false;
        return Step(Insert, code);
    }

    // One transaction for the batch; every row is answered only after the commit returned.
    void WriteBatch(std::vector<TWriteItem>& batch) {
        int code = SQLITE_OK;
        if (!Step(Begin, code))
            return Answer(batch, IsBusy(code) ? TStoreOutcome::Busy : TStoreOutcome::Failed);
        bool written = true;
        for (const TWriteItem& item : batch) {
            if (!(written = InsertRow(item.Score, code))) break;
        }
        if (written) written = Step(Commit, code);
        if (!written) {
            int ignored = SQLITE_OK;
            if (!sqlite3_get_autocommit(Database.Handle)) Step(Rollback, ignored);
            return Answer(batch, IsBusy(code) ? TStoreOutcome::Busy : TStoreOutcome::Failed);
        }
        ReadPage();
        Answer(batch, TStoreOutcome::Done);
    }

    const std::string Path;
    const std::function<int64_t()> SteadyMs;
    TOneTimeValues Values;
    TConnection Database;  // the writer thread's, after the constructor
    TStatement Begin, Commit, Rollback, Insert, SelectBest;
    TPageHolder CurrentPage;
    bool Stale = false;                    // the writer thread's
    std::unique_ptr<TGroupCommit> Writer;  // last: stopped first, while everything it uses is here
};

}  // namespace

std::unique_ptr<TScoreStore> OpenSqliteStore(const TStoreSettings& settings) {
    return std::make_unique<TSqliteStore>(settings);
}
