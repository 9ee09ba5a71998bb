// The SQLite store. At start the file is checked whole, written once (so that a read-only file or
// folder is found now, not at the first score) and switched to WAL with full syncs: a row is on
// disk when its commit returns. Rows are only ever written by the writer thread, on its own
// connection, which also reads the page back after each batch through the index of the page's
// order; the network threads only ever take the page already made.
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "server/group_commit.h"
#include "server/one_time_values.h"
#include "server/table_page.h"

namespace {

// Every statement uses IF NOT EXISTS, so the schema runs at each start on a new or an existing
// file. The rank index matches the page queries' ORDER BY. server_starts gets one row per start.
// The primary key on score_id allows at most one recording per score.
constexpr const char* CreateSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name BLOB NOT NULL,"
    " score INTEGER NOT NULL,"
    " add_text BLOB NOT NULL,"
    " received_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (score DESC, id ASC);"
    "CREATE TABLE IF NOT EXISTS server_starts (started_at INTEGER NOT NULL);"
    // A score's recording and its verification job: who holds it since when, how often it was
    // claimed, and why it failed.
    "CREATE TABLE IF NOT EXISTS recordings ("
    " score_id INTEGER PRIMARY KEY REFERENCES scores (id),"
    " bytes BLOB NOT NULL,"
    " uploaded_at INTEGER NOT NULL,"
    " attempts INTEGER NOT NULL DEFAULT 0,"
    " claimed_at INTEGER,"
    " claim INTEGER,"
    " reason TEXT NOT NULL DEFAULT '');";

// The columns a database made before the recordings gains.
constexpr const char* AddVerificationColumns =
    "ALTER TABLE scores ADD COLUMN verification INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE scores ADD COLUMN upload_ticket BLOB;"
    "ALTER TABLE scores ADD COLUMN ticket_until INTEGER;";

// Run only after the verification columns exist. The partial indexes cover only pending rows,
// verified rows in page order and rows still holding a ticket; these serve the queue, the
// verified-only page and the ticket lookup.
constexpr const char* CreateVerificationIndexes =
    "CREATE INDEX IF NOT EXISTS scores_pending ON scores (id) WHERE verification = 1;"
    "CREATE INDEX IF NOT EXISTS scores_verified ON scores (score DESC, id ASC) WHERE verification = 2;"
    "CREATE INDEX IF NOT EXISTS scores_ticket ON scores (upload_ticket) WHERE upload_ticket IS NOT NULL;";

// The page query in the default mode: every score, verified or not, in rank order, with the limit
// bound at each use.
constexpr const char* SelectBestSql =
    "SELECT id, name, score, add_text, received_at, verification FROM scores"
    " ORDER BY score DESC, id ASC LIMIT ?";
// Used instead when VerifiedOnly is set: only rows with verification 2, so pending, failed and
// unrecorded scores are left off.
constexpr const char* SelectVerifiedSql =
    "SELECT id, name, score, add_text, received_at, verification FROM scores WHERE verification = 2"
    " ORDER BY score DESC, id ASC LIMIT ?";

// Between two sweeps of the upload tickets whose time is over.
constexpr auto SweepEvery = std::chrono::minutes(1);

// The claims' clock when TStoreSettings gives no WallSeconds.
int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// NULL and empty blobs both read back as an empty string; embedded zero bytes are kept.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// A connection closed whatever happens.
struct TConnection {
    sqlite3* Handle = nullptr;
    // sqlite3_close_v2 accepts a null handle, so a connection that never opened is destroyed
    // without harm.
    ~TConnection() { sqlite3_close_v2(Handle); }
    // With no handle there is no SQLite message to read, so out of memory is given as the reason.
    std::string Why() const { return Handle ? sqlite3_errmsg(Handle) : "out of memory"; }
};

// A statement finalized whatever happens.
struct TStatement {
    sqlite3_stmt* Handle = nullptr;
    ~TStatement() { sqlite3_finalize(Handle); }
};

// Runs one or more ';'-separated statements. On failure it copies SQLite's message, frees it, and
// throws with what as the prefix.
void Execute(sqlite3* database, const char* sql, const std::string& what) {
    char* error = nullptr;
    if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : sqlite3_errmsg(database);
        sqlite3_free(error);
        throw std::runtime_error(what + ": " + why);
    }
}

// SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused, as the store's
// statements are for its whole life.
void Prepare(sqlite3* database, const char* sql, TStatement& statement) {
    if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.Handle, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(database));
}

// The whole file read and checked: damaged pages, broken indexes, rows out of order.
void CheckWhole(sqlite3* database, const std::string& path) {
    // integrity_check(20) stops after 20 problems, and a sound file answers one row, "ok". Every
    // other row is joined with "; " into the message. A step that fails before SQLITE_DONE is also
    // reported as damage, with SQLite's reason.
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

// One statement's parameter: NULL, a whole number, or bytes (kept as a blob).
using TParameter = std::variant<std::nullptr_t, int64_t, std::string_view>;

// Prepares, binds and steps sql once, giving each row to row; the result code of the last step
// (SQLITE_DONE when all went well).
template <class Row>
int RunStatement(sqlite3* database, const char* sql, std::initializer_list<TParameter> parameters, Row row) {
    // The statement is finalized however this returns. Parameters bind from index 1 in list order.
    // SQLITE_STATIC leaves the bytes where they are, so every string_view must stay valid until
    // this call returns; the callers meet this by viewing members or locals.
    TStatement statement;
    int code = sqlite3_prepare_v2(database, sql, -1, &statement.Handle, nullptr);
    // A prepare or bind failure returns its code at once without stepping, so the caller sees
    // something other than SQLITE_DONE.
    if (code != SQLITE_OK) return code;
    int index = 0;
    for (const TParameter& parameter : parameters) {
        ++index;
        if (const auto* number = std::get_if<int64_t>(&parameter)) {
            code = sqlite3_bind_int64(statement.Handle, index, *number);
        } else if (const auto* bytes = std::get_if<std::string_view>(&parameter)) {
            code = sqlite3_bind_blob64(statement.Handle, index, bytes->data(), bytes->size(), SQLITE_STATIC);
        } else {
            code = sqlite3_bind_null(statement.Handle, index);
        }
        if (code != SQLITE_OK) return code;
    }
    while ((code = sqlite3_step(statement.Handle)) == SQLITE_ROW) row(statement.Handle);
    return code;
}

// For statements whose rows, if any, are not wanted.
int RunStatement(sqlite3* database, const char* sql, std::initializer_list<TParameter> parameters) {
    return RunStatement(database, sql, parameters, [](sqlite3_stmt*) {});
}

bool HasColumn(sqlite3* database, const char* table, const char* column) {
    bool found = false;
    const std::string sql = std::string("SELECT name FROM pragma_table_info('") + table + "')";
    RunStatement(database, sql.c_str(), {}, [&](sqlite3_stmt* row) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        found |= name && std::string_view(name) == column;
    });
    return found;
}

bool IsBusy(int code) {
    // Extended result codes are on for these connections, so the low eight bits give the primary
    // code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff = 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class TSqliteStore final : public TScoreStore {
public:
    // The order matters. The file is opened, checked and migrated first; then the statements are
    // prepared on the writer's connection; then the first page is read before the writer thread
    // starts. A page therefore exists before any request, and the writer finds everything ready.
    // Any failure throws before the writer exists.
    explicit TSqliteStore(const TStoreSettings& settings)
        : Path(settings.Database),
          SteadyMs(settings.SteadyMs),
          Settings(settings),
          Values(settings.ValuesPerAddress) {
        Open(settings.BusyTimeoutMs);
        Prepare(Database.Handle, "BEGIN IMMEDIATE", Begin);
        Prepare(Database.Handle, "COMMIT", Commit);
        Prepare(Database.Handle, "ROLLBACK", Rollback);
        Prepare(Database.Handle,
                "INSERT INTO scores (name, score, add_text, received_at, upload_ticket, ticket_until)"
                " VALUES (?, ?, ?, ?, ?, ?)",
                Insert);
        Prepare(Database.Handle, BestSql(), SelectBest);
        if (!ReadPage()) throw std::runtime_error("cannot read the best scores: " + Database.Why());
        // The first callback writes each batch. The second, RefreshIfStale, handles the page and
        // the ticket sweep on the writer's side between batches. The 500 ms and MaxBatch go to
        // TGroupCommit as they stand.
        Writer = std::make_unique<TGroupCommit>([this](std::vector<TWriteItem>& batch) { WriteBatch(batch); },
                                                [this] { RefreshIfStale(); }, std::chrono::milliseconds(500),
                                                settings.MaxBatch);
    }

    ~TSqliteStore() override { Writer.reset(); }

    // The values live in memory, so the answer comes at once on the caller's thread and never
    // touches the database.
    void Issue(const std::string& address, IssueDone done) override {
        done(TStoreOutcome::Done, Values.Issue(address, Now()));
    }

    void Add(TScoreToAdd score, AddDone done) override {
        // The value is used up here, before the row is written: if the write then fails, the
        // answer says so, and another try begins with a version check of its own.
        if (!Values.Redeem(score.ServerValue, Now())) return done(TStoreOutcome::ValueRefused);
        // Only a redeemed value reaches the writer queue; the row, and the answer, come later from
        // the writer thread.
        Writer->PushAdd(std::move(score), std::move(done));
    }

    void AddRecording(TRecordingToAdd recording, UploadDone done) override {
        // Uploads and fetches both go through the writer queue, so even reading a recording runs
        // on the writer's connection, inside a batch's transaction.
        Writer->PushUpload(std::move(recording), std::move(done));
    }

    void FetchRecording(int64_t scoreId, FetchDone done) override {
        Writer->PushFetch(scoreId, std::move(done));
    }

    std::unique_ptr<TVerifyQueue> OpenVerifyQueue() override;

    // Hands out the page ReadPage made last, without touching the database.
    std::shared_ptr<const std::string> Page() const override { return CurrentPage.Get(); }

    // Opens a read-only connection for each call, so the writer's connection is never used from
    // another thread. It waits up to 5 seconds on a lock and throws unless the rows were read in
    // full.
    std::vector<TStoredScore> Best(int limit) override {
        TConnection reader;
        if (sqlite3_open_v2(Path.c_str(), &reader.Handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the score database: " + reader.Why());
        sqlite3_busy_timeout(reader.Handle, 5000);
        TStatement select;
        Prepare(reader.Handle, BestSql(), select);
        std::vector<TStoredScore> best;
        if (!ReadBest(select.Handle, limit, best))
            throw std::runtime_error("cannot read the best scores: " + reader.Why());
        return best;
    }

    // A verification changed a row: the writer reads the page again at its next pause.
    void NoteVerdict() { VerdictsSincePage = true; }

private:
    // The choice is made when a statement is prepared; Settings is const, so the page mode is
    // fixed for the store's life.
    const char* BestSql() const { return Settings.VerifiedOnly ? SelectVerifiedSql : SelectBestSql; }

    // With SteadyMs set, its milliseconds are taken as a point on TOneTimeValues's clock, so tests
    // can move the values' expiry by hand.
    TOneTimeValues::Clock::time_point Now() const {
        if (!SteadyMs) return TOneTimeValues::Clock::now();
        return TOneTimeValues::Clock::time_point(std::chrono::milliseconds(SteadyMs()));
    }

    void Open(int busyTimeoutMs) {
        if (sqlite3_open_v2(Path.c_str(), &Database.Handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the score database " + Path + ": " + Database.Why());
        // Extended codes let IsBusy tell a busy or locked database from any other failure.
        sqlite3_extended_result_codes(Database.Handle, 1);
        sqlite3_busy_timeout(Database.Handle, busyTimeoutMs);
        // A file that opened read-only despite READWRITE is refused now, instead of failing at the
        // first score.
        if (sqlite3_db_readonly(Database.Handle, "main") == 1)
            throw std::runtime_error("the score database " + Path +
                                     " is read-only: " + sqlite3_errstr(SQLITE_READONLY));
        // The integrity check runs before any write, so a damaged file is reported rather than
        // written to.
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
        // With WAL and FULL syncs, a commit that returns is on disk, which the Done and Stored
        // answers rely on.
        Execute(Database.Handle, "PRAGMA synchronous=FULL",
                "cannot make the score database's writes durable");
        // A first write now: a file or folder that cannot be written is found before the server
        // listens, with SQLite's own reason.
        const std::string unwritable = "cannot write the score database " + Path;
        // BEGIN IMMEDIATE takes the write lock at once, so an unwritable file fails here. The
        // schema, the migration and the server_starts row then commit together or not at all.
        Execute(Database.Handle, "BEGIN IMMEDIATE", unwritable);
        try {
            Execute(Database.Handle, CreateSchema, unwritable);
            // The columns are added only when missing, because SQLite refuses to add a column that
            // already exists.
            if (!HasColumn(Database.Handle, "scores", "verification"))
                Execute(Database.Handle, AddVerificationColumns, unwritable);
            Execute(Database.Handle, CreateVerificationIndexes, unwritable);
            Execute(Database.Handle, "INSERT INTO server_starts VALUES (strftime('%s', 'now'))", unwritable);
            Execute(Database.Handle, "COMMIT", unwritable);
        } catch (...) {
            // The rollback's own result is ignored, so the first error is the one thrown.
            sqlite3_exec(Database.Handle, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Resets before binding in case an earlier use stopped mid-rows, and again after, so the
    // statement holds no read between uses. A verification value outside 0 to 3 reads as None.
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
            const int64_t verification = sqlite3_column_int64(select, 5);
            entry.Verification = verification >= 0 && verification <= 3
                                     ? static_cast<TVerification>(verification)
                                     : TVerification::None;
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
        // The page is read again after a failed read, or after a verdict noted by a queue thread.
        // exchange clears the flag before the read, so a verdict noted during the read still
        // triggers the next one.
        if (Stale || VerdictsSincePage.exchange(false)) ReadPage();
        const auto now = std::chrono::steady_clock::now();
        // The sweep runs at most once per SweepEvery, one minute, as an autocommit statement
        // outside any batch.
        if (now - LastSweep >= SweepEvery) {
            LastSweep = now;
            // By the clock the tickets were stamped with: the latest moment a score or recording came.
            RunStatement(Database.Handle,
                         "UPDATE scores SET upload_ticket = NULL, ticket_until = NULL"
                         " WHERE upload_ticket IS NOT NULL AND ticket_until <= ?",
                         {LatestArrival});
        }
    }

    // Gives every item in the batch the same outcome through AnswerUndone.
    static void Answer(std::vector<TWriteItem>& batch, TStoreOutcome outcome) {
        for (TWriteItem& item : batch) AnswerUndone(item, outcome);
    }

    // Resets right after the single step, so BEGIN, COMMIT, ROLLBACK and the insert can be stepped
    // again; only SQLITE_DONE counts as success.
    bool Step(TStatement& statement, int& code) {
        code = sqlite3_step(statement.Handle);
        sqlite3_reset(statement.Handle);
        return code == SQLITE_DONE;
    }

    // Binds with SQLITE_STATIC: the bytes stay in the batch's item until the step below has
    // finished. The score's one-time value becomes its upload ticket, valid until ReceivedAt plus
    // UploadTicketSeconds. With the default 600, a score received at 1000 takes a recording
    // received before 1600.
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
        if (code == SQLITE_OK)
            code = sqlite3_bind_blob(insert, 5, score.ServerValue.data(),
                                     static_cast<int>(score.ServerValue.size()), SQLITE_STATIC);
        if (code == SQLITE_OK)
            code = sqlite3_bind_int64(insert, 6, score.ReceivedAt + Settings.UploadTicketSeconds);
        if (code != SQLITE_OK) return false;
        return Step(Insert, code);
    }

    // Uses up the ticket whatever follows; keeps the recording while the ticket was live.
    bool StoreRecording(const TRecordingToAdd& recording, TUploadOutcome& outcome, int& code) {
        int64_t scoreId = 0;
        int64_t until = 0;
        bool found = false;
        // Looks the ticket up through the scores_ticket index; at most one row is read.
        code = RunStatement(Database.Handle,
                            "SELECT id, ticket_until FROM scores WHERE upload_ticket = ? LIMIT 1",
                            {std::string_view(recording.Ticket)}, [&](sqlite3_stmt* row) {
                                found = true;
                                scoreId = sqlite3_column_int64(row, 0);
                                until = sqlite3_column_int64(row, 1);
                            });
        // A failed lookup fails the whole batch, but an unknown ticket does not: it is an answer,
        // and the rest of the batch goes on.
        if (code != SQLITE_DONE) return false;
        if (!found) {
            outcome = TUploadOutcome::Unknown;
            return true;
        }
        // The ticket is live only strictly before ticket_until: with until 1600, a recording
        // received at 1599 is kept, and one at 1600 is Expired.
        const bool live = recording.ReceivedAt < until;
        // The ticket is cleared either way, so a second upload with it finds no row and gets
        // Unknown, and no second recordings row is ever tried. The score becomes pending (1) only
        // when its recording is kept.
        code = RunStatement(Database.Handle,
                            "UPDATE scores SET upload_ticket = NULL, ticket_until = NULL,"
                            " verification = CASE WHEN ? THEN 1 ELSE verification END WHERE id = ?",
                            {int64_t{live}, scoreId});
        if (code != SQLITE_DONE) return false;
        if (live) {
            code = RunStatement(Database.Handle,
                                "INSERT INTO recordings (score_id, bytes, uploaded_at) VALUES (?, ?, ?)",
                                {scoreId, std::string_view(recording.Bytes), recording.ReceivedAt});
            if (code != SQLITE_DONE) return false;
        }
        outcome = live ? TUploadOutcome::Stored : TUploadOutcome::Expired;
        return true;
    }

    bool ReadRecording(int64_t scoreId, std::shared_ptr<const std::string>& bytes, int& code) {
        // bytes stays null when the score has no recording, which Download answers as not found.
        code = RunStatement(
            Database.Handle, "SELECT bytes FROM recordings WHERE score_id = ?", {scoreId},
            [&](sqlite3_stmt* row) { bytes = std::make_shared<const std::string>(ColumnBytes(row, 0)); });
        return code == SQLITE_DONE;
    }

    // One transaction for the batch; every item is answered only after the commit returned.
    void WriteBatch(std::vector<TWriteItem>& batch) {
        int code = SQLITE_OK;
        // A failed BEGIN IMMEDIATE answers the whole batch without writing: Busy when another
        // connection held the lock past the busy timeout, Failed otherwise.
        if (!Step(Begin, code))
            return Answer(batch, IsBusy(code) ? TStoreOutcome::Busy : TStoreOutcome::Failed);
        bool written = true;
        // Upload outcomes and fetched bytes are kept by index and given out only after the commit.
        std::vector<TUploadOutcome> uploads(batch.size(), TUploadOutcome::Stored);
        std::vector<std::shared_ptr<const std::string>> fetched(batch.size());
        // Stops at the first item that fails. Nothing is committed then, so every item, earlier
        // ones included, gets the same failure.
        for (size_t i = 0; i < batch.size() && written; ++i) {
            const TWriteItem& item = batch[i];
            // Both stamps are taken whatever the item's kind, so LatestArrival only grows; the
            // sweep uses it as its clock.
            LatestArrival = std::max({LatestArrival, item.Score.ReceivedAt, item.Upload.ReceivedAt});
            switch (item.Kind) {
                case TWriteItem::TKind::Add:
                    written = InsertRow(item.Score, code);
                    break;
                case TWriteItem::TKind::Upload:
                    written = StoreRecording(item.Upload, uploads[i], code);
                    break;
                case TWriteItem::TKind::Fetch:
                    written = ReadRecording(item.FetchId, fetched[i], code);
                    break;
                case TWriteItem::TKind::Issue:
                    break;  // the values are in memory: never queued here
            }
        }
        // The commit is tried only when every item was written.
        if (written) written = Step(Commit, code);
        if (!written) {
            int ignored = SQLITE_OK;
            // ROLLBACK only while a transaction is still open, since SQLite may already have ended
            // it on some errors. Its result is ignored, so the answer reports the first failure.
            if (!sqlite3_get_autocommit(Database.Handle)) Step(Rollback, ignored);
            return Answer(batch, IsBusy(code) ? TStoreOutcome::Busy : TStoreOutcome::Failed);
        }
        // The page is read before any answer goes out, so a client told Done finds its score on
        // its next page request. A failed read keeps the old page and marks it stale for
        // RefreshIfStale.
        ReadPage();
        for (size_t i = 0; i < batch.size(); ++i) {
            TWriteItem& item = batch[i];
            if (item.Kind == TWriteItem::TKind::Upload) {
                item.Uploaded(uploads[i]);
            } else if (item.Kind == TWriteItem::TKind::Fetch) {
                item.Fetched(TStoreOutcome::Done, std::move(fetched[i]));
            } else {
                // Add items are answered Done here.
                item.Added(TStoreOutcome::Done);
            }
        }
    }

    const std::string Path;
    const std::function<int64_t()> SteadyMs;
    const TStoreSettings Settings;
    // The one-time values are held only in memory, so values given out before a restart are
    // unknown after it.
    TOneTimeValues Values;
    TConnection Database;  // the writer thread's, after the constructor
    TStatement Begin, Commit, Rollback, Insert, SelectBest;
    TPageHolder CurrentPage;
    bool Stale = false;                                 // the writer thread's
    std::chrono::steady_clock::time_point LastSweep{};  // the writer thread's
    // The latest ReceivedAt the writer has seen, used as the sweep's now. It starts at 0, so no
    // ticket is swept before the first write after a start.
    int64_t LatestArrival = 0;                          // the writer thread's
    // Set by queue threads through NoteVerdict, and read and cleared by the writer, hence atomic.
    std::atomic<bool> VerdictsSincePage{false};
    std::unique_ptr<TGroupCommit> Writer;  // last: stopped first, while everything it uses is here
};

// The queue on a connection of its own; every claim and verdict is one immediate transaction, so
// that two workers never hold one job.
class TSqliteVerifyQueue final : public TVerifyQueue {
public:
    // Opens without SQLITE_OPEN_CREATE, so the file must already exist, as the store's constructor
    // ensures. A MaxAttempts below 1 is raised to 1, so every job gets at least one claim.
    TSqliteVerifyQueue(const std::string& path, TSqliteStore& store, const TStoreSettings& settings)
        : Store(store),
          WallSeconds(settings.WallSeconds ? settings.WallSeconds : SystemSeconds),
          ClaimTimeout(settings.ClaimTimeoutSeconds),
          MaxAttempts(settings.MaxAttempts < 1 ? 1 : settings.MaxAttempts) {
        if (sqlite3_open_v2(path.c_str(), &Database.Handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the score database " + path + ": " + Database.Why());
        sqlite3_extended_result_codes(Database.Handle, 1);
        sqlite3_busy_timeout(Database.Handle, 5000);
        Execute(Database.Handle, "PRAGMA synchronous=FULL", "cannot make the queue's writes durable");
    }

    std::optional<TVerifyJob> Claim() override {
        // A look through the index of the pending first: an empty queue takes no write lock.
        bool pending = false;
        // This read takes no write lock, so workers polling an empty queue do not block the
        // writer.
        Check(RunStatement(Database.Handle, "SELECT 1 FROM scores WHERE verification = 1 LIMIT 1", {},
                           [&](sqlite3_stmt*) { pending = true; }));
        if (!pending) return std::nullopt;
        // From here the write lock is held until commit or rollback, so two workers cannot pick
        // the same job.
        Transaction transaction(*this);
        bool gaveUp = false;
        // A job given up is a verdict too: the page shows it once the store reads it again.
        struct TNote {
            TSqliteStore& Store;
            bool& GaveUp;
            // Runs when Claim leaves, however it leaves, so jobs given up here show on the page
            // after the store's next read.
            ~TNote() {
                if (GaveUp) Store.NoteVerdict();
            }
        } note{Store, gaveUp};
        // Loops past the jobs it gives up, inside the same transaction, until one can be claimed
        // or none is left.
        for (;;) {
            const int64_t now = WallSeconds();
            bool found = false;
            TVerifyJob job;
            // Takes the oldest pending score by id whose recording was never claimed, or was
            // claimed at or before now minus ClaimTimeout. With now 1000 and a timeout of 300, a
            // claim from 700 is taken over and one from 701 is not.
            Check(RunStatement(Database.Handle,
                               "SELECT s.id, s.score, r.attempts FROM scores s JOIN recordings r"
                               " ON r.score_id = s.id WHERE s.verification = 1"
                               " AND (r.claimed_at IS NULL OR r.claimed_at <= ?) ORDER BY s.id LIMIT 1",
                               {now - ClaimTimeout}, [&](sqlite3_stmt* row) {
                                   found = true;
                                   job.ScoreId = sqlite3_column_int64(row, 0);
                                   job.Score = sqlite3_column_int(row, 1);
                                   // attempts counts earlier claims, so a first claim is Attempt
                                   // 1.
                                   job.Attempt = sqlite3_column_int(row, 2) + 1;
                               }));
            if (!found) {
                transaction.Commit();
                return std::nullopt;
            }
            // With MaxAttempts 3, a job already claimed three times reads as Attempt 4 and is
            // failed with a reason instead of being claimed again.
            if (job.Attempt > MaxAttempts) {
                const std::string reason = "no verdict after " + std::to_string(MaxAttempts) + " attempts";
                Check(RunStatement(Database.Handle,
                                   "UPDATE recordings SET claimed_at = NULL, claim = NULL, reason = ?"
                                   " WHERE score_id = ?",
                                   {std::string_view(reason), job.ScoreId}));
                Check(RunStatement(Database.Handle, "UPDATE scores SET verification = 3 WHERE id = ?",
                                   {job.ScoreId}));
                gaveUp = true;
                continue;
            }
            // A random 63-bit claim number, shifted so it is non-negative as an int64_t. Finish
            // and Release act only while the row still holds it, so a worker whose claim was taken
            // over changes nothing.
            job.Claim = static_cast<int64_t>(Random() >> 1);
            // attempts grows at claim time, so a worker that dies mid-job still uses up an
            // attempt.
            Check(RunStatement(Database.Handle,
                               "UPDATE recordings SET claimed_at = ?, claim = ?, attempts = attempts + 1"
                               " WHERE score_id = ?",
                               {now, job.Claim, job.ScoreId}));
            Check(RunStatement(Database.Handle, "SELECT bytes FROM recordings WHERE score_id = ?",
                               {job.ScoreId},
                               [&](sqlite3_stmt* row) { job.Recording = ColumnBytes(row, 0); }));
            transaction.Commit();
            return job;
        }
    }

    // Clears the claim only when the row still holds this job's number; sqlite3_changes then tells
    // whether it did.
    bool Finish(const TVerifyJob& job, bool verified, const std::string& reason) override {
        Transaction transaction(*this);
        Check(RunStatement(Database.Handle,
                           "UPDATE recordings SET claimed_at = NULL, claim = NULL, reason = ?"
                           " WHERE score_id = ? AND claim = ?",
                           {std::string_view(reason), job.ScoreId, job.Claim}));
        const bool held = sqlite3_changes(Database.Handle) == 1;
        if (held) {
            // The score changes only while it is still pending, so a verdict never overwrites
            // another state.
            Check(RunStatement(Database.Handle,
                               "UPDATE scores SET verification = ? WHERE id = ? AND verification = 1",
                               {int64_t{verified ? 2 : 3}, job.ScoreId}));
        }
        transaction.Commit();
        // The store is told only after the commit, so its next page read sees the verdict.
        if (held) Store.NoteVerdict();
        return held;
    }

    // Runs as one autocommit statement, outside any explicit transaction. The attempt counted at
    // claim time is given back, never going below 0, and only while the claim is still this job's.
    void Release(const TVerifyJob& job) override {
        Check(RunStatement(
            Database.Handle,
            "UPDATE recordings SET claimed_at = NULL, claim = NULL, attempts = max(attempts - 1, 0)"
            " WHERE score_id = ? AND claim = ?",
            {job.ScoreId, job.Claim}));
    }

private:
    // BEGIN IMMEDIATE now, ROLLBACK unless committed.
    struct Transaction {
        // Throws through Check if the write lock is not had within the 5-second busy timeout.
        explicit Transaction(TSqliteVerifyQueue& queue) : Queue(queue) {
            Queue.Check(RunStatement(Queue.Database.Handle, "BEGIN IMMEDIATE", {}));
        }
        // A throw before Commit leaves Committed false, so the open transaction is rolled back;
        // the rollback's own result is ignored.
        ~Transaction() {
            if (!Committed) sqlite3_exec(Queue.Database.Handle, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        void Commit() {
            Queue.Check(RunStatement(Queue.Database.Handle, "COMMIT", {}));
            Committed = true;
        }
        TSqliteVerifyQueue& Queue;
        bool Committed = false;
    };

    // RunStatement reports success as SQLITE_DONE, and SQLITE_OK is accepted too; any other code
    // throws with SQLite's text for it.
    void Check(int code) {
        if (code != SQLITE_DONE && code != SQLITE_OK)
            throw std::runtime_error(std::string("the verification queue: ") + sqlite3_errstr(code));
    }

    TSqliteStore& Store;
    const std::function<int64_t()> WallSeconds;
    const int64_t ClaimTimeout;
    const int MaxAttempts;
    TConnection Database;
    // Seeded once per queue from std::random_device, so each queue draws its claim numbers from
    // its own sequence.
    std::mt19937_64 Random{std::random_device()()};
};

// Each queue gets its own connection to the same file and reports its verdicts back to this store.
std::unique_ptr<TVerifyQueue> TSqliteStore::OpenVerifyQueue() {
    return std::make_unique<TSqliteVerifyQueue>(Path, *this, Settings);
}

}  // namespace

// Opens, checks and migrates the file and reads the first page now, throwing std::runtime_error
// before any request if any of that fails.
std::unique_ptr<TScoreStore> OpenSqliteStore(const TStoreSettings& settings) {
    return std::make_unique<TSqliteStore>(settings);
}
