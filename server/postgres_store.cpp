// The PostgreSQL store. One connection, used only on the writer thread, does every write: a batch
// is one transaction, and nobody hears of an item before its COMMIT came back. The same connection
// listens on a channel each batch that stored a row notifies, so every instance reads its page
// again when any of them stored something.
#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "server/group_commit.h"
#include "server/table_page.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* Channel = "coopward_scores";
constexpr std::chrono::milliseconds IdleEvery{200};
// Between two attempts to connect again, while the database is out of reach.
constexpr TClock::duration ReconnectEvery = std::chrono::seconds(1);
// Between two sweeps of the values whose ten minutes are over.
constexpr TClock::duration SweepEvery = std::chrono::minutes(1);
constexpr size_t ValueLength = 16;
constexpr std::string_view ValueCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Names and texts are kept as the bytes the game sent; the page converts them when it shows them.
// Two instances starting at once take turns through the advisory lock.
constexpr const char* CreateTables =
    "BEGIN;"
    "SET LOCAL client_min_messages = warning;"  // no notice for each table already there
    "SELECT pg_advisory_xact_lock(hashtext('coopward_scores_tables'));"
    "CREATE TABLE IF NOT EXISTS scores ("
    " id bigserial PRIMARY KEY,"
    " name bytea NOT NULL,"
    " score integer NOT NULL,"
    " add_text bytea NOT NULL,"
    " received_at bigint NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_page ON scores (score DESC, id ASC);"
    "CREATE TABLE IF NOT EXISTS one_time_values ("
    " value text PRIMARY KEY,"
    " address text NOT NULL,"
    " issued_at timestamptz NOT NULL);"
    "CREATE INDEX IF NOT EXISTS one_time_values_address ON one_time_values (address, issued_at);"
    // A stored score's upload ticket and how far its recording is checked (TVerification).
    "ALTER TABLE scores ADD COLUMN IF NOT EXISTS verification integer NOT NULL DEFAULT 0;"
    "ALTER TABLE scores ADD COLUMN IF NOT EXISTS upload_ticket text;"
    "ALTER TABLE scores ADD COLUMN IF NOT EXISTS ticket_until bigint;"
    "CREATE INDEX IF NOT EXISTS scores_pending ON scores (id) WHERE verification = 1;"
    "CREATE INDEX IF NOT EXISTS scores_verified ON scores (score DESC, id ASC) WHERE verification = 2;"
    "CREATE INDEX IF NOT EXISTS scores_ticket ON scores (upload_ticket) WHERE upload_ticket IS NOT NULL;"
    // A score's recording and its verification job: who holds it since when, how often it was
    // claimed, and why it failed.
    "CREATE TABLE IF NOT EXISTS recordings ("
    " score_id bigint PRIMARY KEY REFERENCES scores (id),"
    " bytes bytea NOT NULL,"
    " uploaded_at bigint NOT NULL,"
    " attempts integer NOT NULL DEFAULT 0,"
    " claimed_at timestamptz,"
    " claim bigint,"
    " reason text NOT NULL DEFAULT '');"
    "COMMIT";

// Each value has its own moment (clock_timestamp, not the transaction's now()), so that the
// oldest of one address are told apart even within one batch.
constexpr const char* IssueValue =
    "INSERT INTO one_time_values (value, address, issued_at) VALUES ($1, $2, clock_timestamp())"
    " ON CONFLICT (value) DO NOTHING";
constexpr const char* KeepQuota =
    "DELETE FROM one_time_values WHERE value IN (SELECT value FROM one_time_values WHERE address = $1"
    " ORDER BY issued_at DESC, value DESC OFFSET $2)";
// The value is used up by the statement that writes the row: no row without its value, and a
// value another transaction is using waits for that one to end.
constexpr const char* AddScore =
    "WITH used AS (DELETE FROM one_time_values WHERE value = $1"
    " AND issued_at > now() - interval '10 minutes' RETURNING 1)"
    " INSERT INTO scores (name, score, add_text, received_at, upload_ticket, ticket_until)"
    " SELECT $2::bytea, $3::integer, $4::bytea, $5::bigint, $1, $6::bigint FROM used RETURNING id";
constexpr const char* ReadBestSql =
    "SELECT id, name, score, add_text, received_at, verification FROM scores"
    " ORDER BY score DESC, id ASC LIMIT $1";
constexpr const char* ReadVerifiedSql =
    "SELECT id, name, score, add_text, received_at, verification FROM scores WHERE verification = 2"
    " ORDER BY score DESC, id ASC LIMIT $1";
// An upload uses up its ticket whatever follows; the recording is kept while the ticket was live.
constexpr const char* FindTicket =
    "SELECT id, ticket_until > $2::bigint FROM scores WHERE upload_ticket = $1 LIMIT 1 FOR UPDATE";
constexpr const char* UseTicket =
    "UPDATE scores SET upload_ticket = NULL, ticket_until = NULL,"
    " verification = CASE WHEN $2::boolean THEN 1 ELSE verification END WHERE id = $1::bigint";
constexpr const char* KeepRecording =
    "INSERT INTO recordings (score_id, bytes, uploaded_at) VALUES ($1::bigint, $2::bytea, $3::bigint)";
constexpr const char* FetchRecordingSql = "SELECT bytes FROM recordings WHERE score_id = $1::bigint";
constexpr const char* SweepTickets =
    "UPDATE scores SET upload_ticket = NULL, ticket_until = NULL"
    " WHERE upload_ticket IS NOT NULL AND ticket_until <= $1::bigint";
constexpr const char* SweepValues =
    "DELETE FROM one_time_values WHERE issued_at <= now() - interval '10 minutes'";

using TConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using TResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

TResult Own(PGresult* result) { return TResult(result, &PQclear); }

std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Connecting gives up after five seconds, and a database that vanished from the network is noticed
// within a minute (TCP keepalives), unless the URI says otherwise.
TConnection Connect(const std::string& uri) {
    const char* keywords[] = {"connect_timeout",  "keepalives_idle", "keepalives_interval",
                              "keepalives_count", "dbname",          nullptr};
    const char* values[] = {"5", "30", "10", "3", uri.c_str(), nullptr};
    return TConnection(PQconnectdbParams(keywords, values, 1), &PQfinish);
}

bool Succeeded(const PGresult* result, ExecStatusType expected) {
    return result && PQresultStatus(result) == expected;
}

// Busy for what passes (a lock or a timeout, a conflict, the connection or the server going
// away): the client is told to come back. Failed for a refusal that would come again.
TStoreOutcome OutcomeOf(PGconn* connection, const PGresult* result) {
    if (PQstatus(connection) != CONNECTION_OK || !result) return TStoreOutcome::Busy;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    if (!state) return TStoreOutcome::Failed;
    const std::string_view code(state);
    static constexpr std::string_view Passing[] = {"40001", "40P01", "55P03", "57014",
                                                   "57P01", "57P02", "57P03", "53300"};
    if (code.starts_with("08")) return TStoreOutcome::Busy;
    for (std::string_view passing : Passing) {
        if (code == passing) return TStoreOutcome::Busy;
    }
    return TStoreOutcome::Failed;
}

int64_t BigEndian(const char* bytes, int length) {
    uint64_t value = 0;
    for (int i = 0; i < length; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    if (length == 4) return static_cast<int32_t>(static_cast<uint32_t>(value));
    return static_cast<int64_t>(value);
}

// The best rows, in the page's order; nullopt when the query failed.
std::optional<std::vector<TStoredScore>> ReadRows(PGconn* connection, int limit, bool verifiedOnly) {
    const std::string limitText = std::to_string(limit);
    const char* params[] = {limitText.c_str()};
    TResult result = Own(PQexecParams(connection, verifiedOnly ? ReadVerifiedSql : ReadBestSql, 1, nullptr,
                                      params, nullptr, nullptr, 1));
    if (!Succeeded(result.get(), PGRES_TUPLES_OK) || PQnfields(result.get()) != 6) return std::nullopt;
    std::vector<TStoredScore> rows;
    const int count = PQntuples(result.get());
    rows.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        auto field = [&](int column) { return PQgetvalue(result.get(), row, column); };
        auto length = [&](int column) { return PQgetlength(result.get(), row, column); };
        if (length(0) != 8 || length(2) != 4 || length(4) != 8 || length(5) != 4) return std::nullopt;
        TStoredScore entry;
        entry.Id = BigEndian(field(0), 8);
        entry.Name.assign(field(1), static_cast<size_t>(length(1)));
        entry.Score = static_cast<int32_t>(BigEndian(field(2), 4));
        entry.AddText.assign(field(3), static_cast<size_t>(length(3)));
        entry.ReceivedAt = BigEndian(field(4), 8);
        const int64_t verification = BigEndian(field(5), 4);
        entry.Verification = verification >= 0 && verification <= 3 ? static_cast<TVerification>(verification)
                                                                    : TVerification::None;
        rows.push_back(std::move(entry));
    }
    return rows;
}

// Only a value of the shape this store gives out can be one of its values; anything else (a NUL,
// bytes that are no text in the database's encoding) is refused before it reaches a statement,
// where it would fail the whole batch.
bool ValueShaped(std::string_view value) {
    return value.size() == ValueLength && value.find_first_not_of(ValueCharacters) == std::string_view::npos;
}

// The client's address as text the database takes whatever arrived: printable ASCII only.
std::string AddressText(std::string_view address) {
    std::string text(address.substr(0, 100));
    for (char& c : text) {
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    return text;
}

class TPostgresStore final : public TScoreStore {
public:
    explicit TPostgresStore(const TStoreSettings& settings)
        : Uri(settings.Database),
          TimeoutMs(settings.BusyTimeoutMs < 0 ? 0 : settings.BusyTimeoutMs),
          Quota(settings.ValuesPerAddress == 0 ? 1 : settings.ValuesPerAddress),
          Settings(settings),
          Connection(Connect(Uri)) {
        if (!Connection) throw std::runtime_error("cannot reach the score database: out of memory");
        if (PQstatus(Connection.get()) != CONNECTION_OK) {
            throw std::runtime_error("cannot reach the score database: " +
                                     Trimmed(PQerrorMessage(Connection.get())));
        }
        TResult created = Own(PQexec(Connection.get(), CreateTables));
        if (!Succeeded(created.get(), PGRES_COMMAND_OK)) {
            throw std::runtime_error("cannot make the score tables: " +
                                     Trimmed(PQerrorMessage(Connection.get())));
        }
        if (!SetUpSession()) {
            throw std::runtime_error("cannot prepare the score database: " +
                                     Trimmed(PQerrorMessage(Connection.get())));
        }
        if (!ReadPage()) {
            throw std::runtime_error("cannot read the scores: " + Trimmed(PQerrorMessage(Connection.get())));
        }
        LastSweep = TClock::now();
        Writer = std::make_unique<TGroupCommit>([this](std::vector<TWriteItem>& batch) { Write(batch); },
                                                [this] { Idle(); }, IdleEvery, settings.MaxBatch);
    }

    void Issue(const std::string& address, IssueDone done) override {
        Writer->PushIssue(AddressText(address), std::move(done));
    }

    void Add(TScoreToAdd score, AddDone done) override {
        if (!ValueShaped(score.ServerValue)) {
            done(TStoreOutcome::ValueRefused);
            return;
        }
        Writer->PushAdd(std::move(score), std::move(done));
    }

    void AddRecording(TRecordingToAdd recording, UploadDone done) override {
        if (!ValueShaped(recording.Ticket)) return done(TUploadOutcome::Unknown);
        Writer->PushUpload(std::move(recording), std::move(done));
    }

    void FetchRecording(int64_t scoreId, FetchDone done) override {
        Writer->PushFetch(scoreId, std::move(done));
    }

    std::unique_ptr<TVerifyQueue> OpenVerifyQueue() override;

    std::shared_ptr<const std::string> Page() const override { return CurrentPage.Get(); }

    // On a connection of its own, so that it never waits behind the writer's batch.
    std::vector<TStoredScore> Best(int limit) override {
        TConnection reader = Connect(Uri);
        if (!reader || PQstatus(reader.get()) != CONNECTION_OK) {
            throw std::runtime_error("cannot reach the score database: " +
                                     Trimmed(PQerrorMessage(reader.get())));
        }
        std::optional<std::vector<TStoredScore>> rows = ReadRows(reader.get(), limit, Settings.VerifiedOnly);
        if (!rows)
            throw std::runtime_error("cannot read the scores: " + Trimmed(PQerrorMessage(reader.get())));
        return std::move(*rows);
    }

private:
    PGconn* Db() const { return Connection.get(); }

    bool Command(const std::string& sql) {
        return Succeeded(Own(PQexec(Db(), sql.c_str())).get(), PGRES_COMMAND_OK);
    }

    // What a fresh connection needs before the first batch: the timeouts, the channel, the
    // prepared statements.
    bool SetUpSession() {
        const std::string timeout = std::to_string(TimeoutMs);
        if (!Command("DEALLOCATE ALL") || !Command("SET statement_timeout = " + timeout) ||
            !Command("SET lock_timeout = " + timeout) || !Command(std::string("LISTEN ") + Channel)) {
            return false;
        }
        const std::pair<const char*, const char*> statements[] = {
            {"issue", IssueValue},       {"quota", KeepQuota},      {"add", AddScore},
            {"find_ticket", FindTicket}, {"use_ticket", UseTicket}, {"keep_recording", KeepRecording},
            {"fetch", FetchRecordingSql}};
        for (const auto& [name, sql] : statements) {
            if (!Succeeded(Own(PQprepare(Db(), name, sql, 0, nullptr)).get(), PGRES_COMMAND_OK)) return false;
        }
        SessionReady = true;
        return true;
    }

    // Connected and set up, connecting again (at most once a second) after the connection was
    // lost; the page is read again then, for what the other instances stored meanwhile.
    bool Ready() {
        if (PQstatus(Db()) == CONNECTION_OK && SessionReady) return true;
        const TClock::time_point now = TClock::now();
        if (now - LastAttempt < ReconnectEvery) return false;
        LastAttempt = now;
        SessionReady = false;
        if (PQstatus(Db()) != CONNECTION_OK) PQreset(Db());
        if (PQstatus(Db()) != CONNECTION_OK || !SetUpSession()) return false;
        ReadPage();
        return true;
    }

    bool ReadPage() {
        std::optional<std::vector<TStoredScore>> best = ReadRows(Db(), PageLength, Settings.VerifiedOnly);
        if (!best) return false;
        CurrentPage.Set(*best);
        return true;
    }

    std::string FreshValue() {
        std::uniform_int_distribution<size_t> pick(0, ValueCharacters.size() - 1);
        std::string value;
        for (size_t i = 0; i < ValueLength; ++i) value += ValueCharacters[pick(Random)];
        return value;
    }

    // Every item's answer once its batch committed.
    struct TItemResult {
        TStoreOutcome Outcome = TStoreOutcome::Done;
        std::string Value;                               // Issue
        TUploadOutcome Upload = TUploadOutcome::Stored;  // Upload
        std::shared_ptr<const std::string> Bytes;        // Fetch
    };

    static void Answer(TWriteItem& item, TItemResult& result) {
        switch (item.Kind) {
            case TWriteItem::TKind::Issue:
                return item.Issued(result.Outcome, std::move(result.Value));
            case TWriteItem::TKind::Add:
                return item.Added(result.Outcome);
            case TWriteItem::TKind::Upload:
                return item.Uploaded(result.Upload);
            case TWriteItem::TKind::Fetch:
                return item.Fetched(TStoreOutcome::Done, std::move(result.Bytes));
        }
    }

    // The whole batch in one transaction. Any statement failing fails the batch: it is rolled
    // back and every item hears why, with nothing of it stored.
    void Write(std::vector<TWriteItem>& batch) {
        if (!Ready()) {
            for (TWriteItem& item : batch) AnswerUndone(item, TStoreOutcome::Busy);
            return;
        }
        std::vector<TItemResult> results(batch.size());
        bool stored = false;
        std::optional<TStoreOutcome> failure = Transaction(batch, results, stored);
        if (failure) {
            if (PQstatus(Db()) == CONNECTION_OK) {
                Own(PQexec(Db(), "ROLLBACK"));
            } else {
                SessionReady = false;
            }
            for (TWriteItem& item : batch) AnswerUndone(item, *failure);
            return;
        }
        if (stored) ReadPage();
        for (size_t i = 0; i < batch.size(); ++i) Answer(batch[i], results[i]);
    }

    // Runs the batch's statements and commits; the reason when any of it failed.
    std::optional<TStoreOutcome> Transaction(std::vector<TWriteItem>& batch,
                                             std::vector<TItemResult>& results, bool& stored) {
        auto failed = [this](const TResult& result, ExecStatusType expected) -> std::optional<TStoreOutcome> {
            if (Succeeded(result.get(), expected)) return std::nullopt;
            return OutcomeOf(Db(), result.get());
        };
        if (auto why = failed(Own(PQexec(Db(), "BEGIN")), PGRES_COMMAND_OK)) return why;
        std::unordered_set<std::string> addresses;
        for (size_t i = 0; i < batch.size(); ++i) {
            TWriteItem& item = batch[i];
            LatestArrival = std::max({LatestArrival, item.Score.ReceivedAt, item.Upload.ReceivedAt});
            if (item.Kind == TWriteItem::TKind::Upload) {
                if (auto why = StoreRecording(item.Upload, results[i].Upload)) return why;
                stored |= results[i].Upload == TUploadOutcome::Stored;
            } else if (item.Kind == TWriteItem::TKind::Fetch) {
                const std::string idText = std::to_string(item.FetchId);
                const char* params[] = {idText.c_str()};
                TResult result = Own(PQexecPrepared(Db(), "fetch", 1, params, nullptr, nullptr, 1));
                if (auto why = failed(result, PGRES_TUPLES_OK)) return why;
                if (PQntuples(result.get()) == 1) {
                    results[i].Bytes = std::make_shared<const std::string>(
                        PQgetvalue(result.get(), 0, 0), static_cast<size_t>(PQgetlength(result.get(), 0, 0)));
                }
            } else if (item.Kind == TWriteItem::TKind::Issue) {
                // A value already given out is drawn again; with 62^16 of them, in practice never.
                std::string& value = results[i].Value;
                for (bool inserted = false; !inserted;) {
                    value = FreshValue();
                    const char* params[] = {value.c_str(), item.Address.c_str()};
                    TResult result = Own(PQexecPrepared(Db(), "issue", 2, params, nullptr, nullptr, 0));
                    if (auto why = failed(result, PGRES_COMMAND_OK)) return why;
                    inserted = std::strcmp(PQcmdTuples(result.get()), "1") == 0;
                }
                addresses.insert(item.Address);
            } else {
                const TScoreToAdd& score = item.Score;
                const std::string scoreText = std::to_string(score.Score);
                const std::string receivedText = std::to_string(score.ReceivedAt);
                const std::string untilText = std::to_string(score.ReceivedAt + Settings.UploadTicketSeconds);
                const char* params[] = {score.ServerValue.c_str(), score.Name.data(),    scoreText.c_str(),
                                        score.AddText.data(),      receivedText.c_str(), untilText.c_str()};
                const int lengths[] = {
                    0, static_cast<int>(score.Name.size()), 0, static_cast<int>(score.AddText.size()), 0, 0};
                const int formats[] = {0, 1, 0, 1, 0, 0};
                TResult result = Own(PQexecPrepared(Db(), "add", 6, params, lengths, formats, 0));
                if (auto why = failed(result, PGRES_TUPLES_OK)) return why;
                results[i].Outcome =
                    PQntuples(result.get()) == 1 ? TStoreOutcome::Done : TStoreOutcome::ValueRefused;
                stored |= results[i].Outcome == TStoreOutcome::Done;
            }
        }
        const std::string quotaText = std::to_string(Quota);
        for (const std::string& address : addresses) {
            const char* params[] = {address.c_str(), quotaText.c_str()};
            if (auto why = failed(Own(PQexecPrepared(Db(), "quota", 2, params, nullptr, nullptr, 0)),
                                  PGRES_COMMAND_OK)) {
                return why;
            }
        }
        // A batch that stored no row (version checks alone) need not wait for the disk: its values
        // are seen by every instance at once, and what a crash of the database itself could take
        // in the next moment is the same as a crash a moment earlier would have. A row waits.
        const std::string ending =
            stored ? std::string("NOTIFY ") + Channel : "SET LOCAL synchronous_commit TO off";
        if (auto why = failed(Own(PQexec(Db(), ending.c_str())), PGRES_COMMAND_OK)) return why;
        // A transaction that failed somewhere "commits" as ROLLBACK: only the word COMMIT is one.
        TResult committed = Own(PQexec(Db(), "COMMIT"));
        if (auto why = failed(committed, PGRES_COMMAND_OK)) return why;
        if (std::strcmp(PQcmdStatus(committed.get()), "COMMIT") != 0) return TStoreOutcome::Failed;
        return std::nullopt;
    }

    // Uses up the ticket; keeps the recording when the ticket was live. The reason when a
    // statement failed.
    std::optional<TStoreOutcome> StoreRecording(const TRecordingToAdd& recording, TUploadOutcome& outcome) {
        auto failed = [this](const TResult& result, ExecStatusType expected) -> std::optional<TStoreOutcome> {
            if (Succeeded(result.get(), expected)) return std::nullopt;
            return OutcomeOf(Db(), result.get());
        };
        const std::string receivedText = std::to_string(recording.ReceivedAt);
        const char* findParams[] = {recording.Ticket.c_str(), receivedText.c_str()};
        TResult found = Own(PQexecPrepared(Db(), "find_ticket", 2, findParams, nullptr, nullptr, 0));
        if (auto why = failed(found, PGRES_TUPLES_OK)) return why;
        if (PQntuples(found.get()) != 1) {
            outcome = TUploadOutcome::Unknown;
            return std::nullopt;
        }
        const std::string idText = PQgetvalue(found.get(), 0, 0);
        const bool live = std::string_view(PQgetvalue(found.get(), 0, 1)) == "t";
        const char* useParams[] = {idText.c_str(), live ? "true" : "false"};
        if (auto why = failed(Own(PQexecPrepared(Db(), "use_ticket", 2, useParams, nullptr, nullptr, 0)),
                              PGRES_COMMAND_OK))
            return why;
        if (live) {
            const char* keepParams[] = {idText.c_str(), recording.Bytes.data(), receivedText.c_str()};
            const int lengths[] = {0, static_cast<int>(recording.Bytes.size()), 0};
            const int formats[] = {0, 1, 0};
            if (auto why =
                    failed(Own(PQexecPrepared(Db(), "keep_recording", 3, keepParams, lengths, formats, 0)),
                           PGRES_COMMAND_OK))
                return why;
        }
        outcome = live ? TUploadOutcome::Stored : TUploadOutcome::Expired;
        return std::nullopt;
    }

    // Every 200 ms without work, and after each batch: the other instances' notifications, and
    // now and then the sweep of the expired values.
    void Idle() {
        if (!Ready()) return;
        if (!PQconsumeInput(Db())) {
            SessionReady = false;
            return;
        }
        bool othersStored = false;
        while (PGnotify* notification = PQnotifies(Db())) {
            othersStored |= notification->be_pid != PQbackendPID(Db());
            PQfreemem(notification);
        }
        if (othersStored) ReadPage();
        const TClock::time_point now = TClock::now();
        if (now - LastSweep >= SweepEvery) {
            LastSweep = now;
            Own(PQexec(Db(), SweepValues));
            // By the clock the tickets were stamped with: the latest moment a score or recording came.
            const std::string latest = std::to_string(LatestArrival);
            const char* params[] = {latest.c_str()};
            Own(PQexecParams(Db(), SweepTickets, 1, nullptr, params, nullptr, nullptr, 0));
        }
    }

    const std::string Uri;
    const int TimeoutMs;
    const size_t Quota;
    const TStoreSettings Settings;
    // The writer thread's alone once the store is open.
    TConnection Connection;
    bool SessionReady = false;
    TClock::time_point LastAttempt{};
    TClock::time_point LastSweep{};
    int64_t LatestArrival = 0;
    std::random_device Random;
    TPageHolder CurrentPage;
    std::unique_ptr<TGroupCommit> Writer;  // last: stopped first, while everything above still stands
};

// The queue on a connection of its own. A claim takes the oldest pending job nobody holds with
// FOR UPDATE SKIP LOCKED, so that workers of every instance claim at once without waiting for
// each other or taking one job twice; a verdict tells every instance to read its page again.
class TPostgresVerifyQueue final : public TVerifyQueue {
public:
    TPostgresVerifyQueue(const std::string& uri, const TStoreSettings& settings)
        : Connection(Connect(uri)),
          TimeoutText(std::to_string(settings.ClaimTimeoutSeconds)),
          MaxAttemptsText(std::to_string(settings.MaxAttempts < 1 ? 1 : settings.MaxAttempts)) {
        if (!Connection || PQstatus(Connection.get()) != CONNECTION_OK)
            throw std::runtime_error("cannot reach the score database: " +
                                     Trimmed(PQerrorMessage(Connection.get())));
    }

    std::optional<TVerifyJob> Claim() override {
        Reconnect();
        // The jobs held too often, and by no one for the claim timeout, are given up first.
        const char* giveUpParams[] = {TimeoutText.c_str(), MaxAttemptsText.c_str()};
        TResult gaveUp =
            Run("WITH gone AS (UPDATE recordings r SET claimed_at = NULL, claim = NULL,"
                " reason = 'no verdict after ' || $2::text || ' attempts' FROM scores s"
                " WHERE s.id = r.score_id AND s.verification = 1 AND r.attempts >= $2::integer"
                " AND r.claimed_at <= now() - $1::integer * interval '1 second' RETURNING r.score_id)"
                " UPDATE scores SET verification = 3 WHERE id IN (SELECT score_id FROM gone)",
                2, giveUpParams, PGRES_COMMAND_OK);
        if (std::strcmp(PQcmdTuples(gaveUp.get()), "0") != 0) Notify();
        const std::string claimText = std::to_string(static_cast<int64_t>(Random() >> 1));
        const char* params[] = {TimeoutText.c_str(), MaxAttemptsText.c_str(), claimText.c_str()};
        TResult claimed =
            Run("WITH pick AS (SELECT r.score_id FROM recordings r JOIN scores s ON s.id = r.score_id"
                " WHERE s.verification = 1 AND r.attempts < $2::integer"
                " AND (r.claimed_at IS NULL OR r.claimed_at <= now() - $1::integer * interval '1 second')"
                " ORDER BY r.score_id LIMIT 1 FOR UPDATE OF r SKIP LOCKED)"
                " UPDATE recordings r SET claimed_at = now(), claim = $3::bigint, attempts = r.attempts + 1"
                " FROM pick, scores s WHERE r.score_id = pick.score_id AND s.id = r.score_id"
                " RETURNING r.score_id::text, s.score::text, r.attempts::text, r.bytes",
                3, params, PGRES_TUPLES_OK, 1);
        if (PQntuples(claimed.get()) != 1) return std::nullopt;
        auto text = [&](int column) {
            return std::string(PQgetvalue(claimed.get(), 0, column),
                               static_cast<size_t>(PQgetlength(claimed.get(), 0, column)));
        };
        TVerifyJob job;
        job.ScoreId = std::stoll(text(0));
        job.Score = static_cast<int32_t>(std::stol(text(1)));
        job.Attempt = std::stoi(text(2));
        job.Recording = text(3);
        job.Claim = std::stoll(claimText);
        return job;
    }

    bool Finish(const TVerifyJob& job, bool verified, const std::string& reason) override {
        Reconnect();
        const std::string idText = std::to_string(job.ScoreId);
        const std::string claimText = std::to_string(job.Claim);
        const char* params[] = {idText.c_str(), claimText.c_str(), reason.c_str(), verified ? "2" : "3"};
        TResult done =
            Run("WITH held AS (UPDATE recordings SET claimed_at = NULL, claim = NULL, reason = $3"
                " WHERE score_id = $1::bigint AND claim = $2::bigint RETURNING score_id)"
                " UPDATE scores SET verification = $4::integer WHERE id IN (SELECT score_id FROM held)"
                " AND verification = 1 RETURNING id",
                4, params, PGRES_TUPLES_OK);
        const bool held = PQntuples(done.get()) == 1;
        if (held) Notify();
        return held;
    }

    void Release(const TVerifyJob& job) override {
        Reconnect();
        const std::string idText = std::to_string(job.ScoreId);
        const std::string claimText = std::to_string(job.Claim);
        const char* params[] = {idText.c_str(), claimText.c_str()};
        Run("UPDATE recordings SET claimed_at = NULL, claim = NULL, attempts = greatest(attempts - 1, 0)"
            " WHERE score_id = $1::bigint AND claim = $2::bigint",
            2, params, PGRES_COMMAND_OK);
    }

private:
    void Reconnect() {
        if (PQstatus(Connection.get()) != CONNECTION_OK) PQreset(Connection.get());
    }

    TResult Run(const char* sql, int count, const char* const* params, ExecStatusType expected,
                int format = 0) {
        TResult result =
            Own(PQexecParams(Connection.get(), sql, count, nullptr, params, nullptr, nullptr, format));
        if (!Succeeded(result.get(), expected))
            throw std::runtime_error("the verification queue: " + Trimmed(PQerrorMessage(Connection.get())));
        return result;
    }

    // Every instance's writer reads its page again.
    void Notify() { Own(PQexec(Connection.get(), (std::string("NOTIFY ") + Channel).c_str())); }

    TConnection Connection;
    const std::string TimeoutText;
    const std::string MaxAttemptsText;
    std::mt19937_64 Random{std::random_device()()};
};

std::unique_ptr<TVerifyQueue> TPostgresStore::OpenVerifyQueue() {
    return std::make_unique<TPostgresVerifyQueue>(Uri, Settings);
}

}  // namespace

std::unique_ptr<TScoreStore> OpenPostgresStore(const TStoreSettings& settings) {
    return std::make_unique<TPostgresStore>(settings);
}
