// The PostgreSQL store. One connection, used only on the writer thread, does every write: a batch
// is one transaction, and nobody hears of an item before its COMMIT came back. The same connection
// listens on a channel each batch that stored a row notifies, so every instance reads its page
// again when any of them stored something.
#include "server/postgres_store.h"

#include <libpq-fe.h>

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
    " INSERT INTO scores (name, score, add_text, received_at)"
    " SELECT $2::bytea, $3::integer, $4::bytea, $5::bigint FROM used RETURNING id";
constexpr const char* ReadBest =
    "SELECT id, name, score, add_text, received_at FROM scores ORDER BY score DESC, id ASC LIMIT $1";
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
std::optional<std::vector<TStoredScore>> ReadRows(PGconn* connection, int limit) {
    const std::string limitText = std::to_string(limit);
    const char* params[] = {limitText.c_str()};
    TResult result = Own(PQexecParams(connection, ReadBest, 1, nullptr, params, nullptr, nullptr, 1));
    if (!Succeeded(result.get(), PGRES_TUPLES_OK) || PQnfields(result.get()) != 5) return std::nullopt;
    std::vector<TStoredScore> rows;
    const int count = PQntuples(result.get());
    rows.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        auto field = [&](int column) { return PQgetvalue(result.get(), row, column); };
        auto length = [&](int column) { return PQgetlength(result.get(), row, column); };
        if (length(0) != 8 || length(2) != 4 || length(4) != 8) return std::nullopt;
        TStoredScore entry;
        entry.Id = BigEndian(field(0), 8);
        entry.Name.assign(field(1), static_cast<size_t>(length(1)));
        entry.Score = static_cast<int32_t>(BigEndian(field(2), 4));
        entry.AddText.assign(field(3), static_cast<size_t>(length(3)));
        entry.ReceivedAt = BigEndian(field(4), 8);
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

    std::shared_ptr<const std::string> Page() const override { return CurrentPage.Get(); }

    // On a connection of its own, so that it never waits behind the writer's batch.
    std::vector<TStoredScore> Best(int limit) override {
        TConnection reader = Connect(Uri);
        if (!reader || PQstatus(reader.get()) != CONNECTION_OK) {
            throw std::runtime_error("cannot reach the score database: " +
                                     Trimmed(PQerrorMessage(reader.get())));
        }
        std::optional<std::vector<TStoredScore>> rows = ReadRows(reader.get(), limit);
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
            {"issue", IssueValue}, {"quota", KeepQuota}, {"add", AddScore}};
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
        std::optional<std::vector<TStoredScore>> best = ReadRows(Db(), PageLength);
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

    static void Answer(TWriteItem& item, TStoreOutcome outcome, std::string value) {
        if (item.Kind == TWriteItem::TKind::Issue) {
            item.Issued(outcome, outcome == TStoreOutcome::Done ? std::move(value) : std::string());
        } else {
            item.Added(outcome);
        }
    }

    // The whole batch in one transaction. Any statement failing fails the batch: it is rolled
    // back and every item hears why, with nothing of it stored.
    void Write(std::vector<TWriteItem>& batch) {
        if (!Ready()) {
            for (TWriteItem& item : batch) Answer(item, TStoreOutcome::Busy, {});
            return;
        }
        std::vector<TStoreOutcome> outcomes(batch.size(), TStoreOutcome::Done);
        std::vector<std::string> values(batch.size());
        std::optional<TStoreOutcome> failure = Transaction(batch, outcomes, values);
        if (failure) {
            if (PQstatus(Db()) == CONNECTION_OK) {
                Own(PQexec(Db(), "ROLLBACK"));
            } else {
                SessionReady = false;
            }
            for (TWriteItem& item : batch) Answer(item, *failure, {});
            return;
        }
        bool stored = false;
        for (size_t i = 0; i < batch.size(); ++i) {
            stored |= batch[i].Kind == TWriteItem::TKind::Add && outcomes[i] == TStoreOutcome::Done;
            Answer(batch[i], outcomes[i], std::move(values[i]));
        }
        if (stored) ReadPage();
    }

    // Runs the batch's statements and commits; the reason when any of it failed.
    std::optional<TStoreOutcome> Transaction(std::vector<TWriteItem>& batch,
                                             std::vector<TStoreOutcome>& outcomes,
                                             std::vector<std::string>& values) {
        auto failed = [this](const TResult& result, ExecStatusType expected) -> std::optional<TStoreOutcome> {
            if (Succeeded(result.get(), expected)) return std::nullopt;
            return OutcomeOf(Db(), result.get());
        };
        if (auto why = failed(Own(PQexec(Db(), "BEGIN")), PGRES_COMMAND_OK)) return why;
        std::unordered_set<std::string> addresses;
        bool stored = false;
        for (size_t i = 0; i < batch.size(); ++i) {
            TWriteItem& item = batch[i];
            if (item.Kind == TWriteItem::TKind::Issue) {
                // A value already given out is drawn again; with 62^16 of them, in practice never.
                for (bool inserted = false; !inserted;) {
                    values[i] = FreshValue();
                    const char* params[] = {values[i].c_str(), item.Address.c_str()};
                    TResult result = Own(PQexecPrepared(Db(), "issue", 2, params, nullptr, nullptr, 0));
                    if (auto why = failed(result, PGRES_COMMAND_OK)) return why;
                    inserted = std::strcmp(PQcmdTuples(result.get()), "1") == 0;
                }
                addresses.insert(item.Address);
            } else {
                const TScoreToAdd& score = item.Score;
                const std::string scoreText = std::to_string(score.Score);
                const std::string receivedText = std::to_string(score.ReceivedAt);
                const char* params[] = {score.ServerValue.c_str(), score.Name.data(), scoreText.c_str(),
                                        score.AddText.data(), receivedText.c_str()};
                const int lengths[] = {0, static_cast<int>(score.Name.size()), 0,
                                       static_cast<int>(score.AddText.size()), 0};
                const int formats[] = {0, 1, 0, 1, 0};
                TResult result = Own(PQexecPrepared(Db(), "add", 5, params, lengths, formats, 0));
                if (auto why = failed(result, PGRES_TUPLES_OK)) return why;
                outcomes[i] =
                    PQntuples(result.get()) == 1 ? TStoreOutcome::Done : TStoreOutcome::ValueRefused;
                stored |= outcomes[i] == TStoreOutcome::Done;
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
        }
    }

    const std::string Uri;
    const int TimeoutMs;
    const size_t Quota;
    // The writer thread's alone once the store is open.
    TConnection Connection;
    bool SessionReady = false;
    TClock::time_point LastAttempt{};
    TClock::time_point LastSweep{};
    std::random_device Random;
    TPageHolder CurrentPage;
    std::unique_ptr<TGroupCommit> Writer;  // last: stopped first, while everything above still stands
};

}  // namespace

std::unique_ptr<TScoreStore> OpenPostgresStore(const TStoreSettings& settings) {
    return std::make_unique<TPostgresStore>(settings);
}
