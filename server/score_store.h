// Where the scores and the one-time values live, behind one interface: SQLite on one machine
// (the values in memory), PostgreSQL for several (the values in the database, so that any
// instance takes a value another one gave out). The network threads call in and never wait on a
// disk or a database: each answer comes back through its callback, at once or later from the
// store's own writer thread, and exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// How far a score's recording has been checked. The numbers are the database's.
enum class TVerification : uint8_t {
    None = 0,      // no recording came
    Pending = 1,   // a recording came and waits for the verifier
    Verified = 2,  // the recording played to exactly this score
    Failed = 3,    // the recording did not (the reason is kept with it)
};

struct TStoredScore {
    int64_t Id = 0;
    std::string Name;  // as the game sent it, in its 8-bit encoding
    int32_t Score = 0;
    std::string AddText;
    int64_t ReceivedAt = 0;  // seconds since 1970, UTC
    TVerification Verification = TVerification::None;
};

// A submission that decoded and read back, waiting for its value to be checked and its row written.
struct TScoreToAdd {
    std::string Name;
    int32_t Score = 0;
    std::string AddText;
    std::string ServerValue;  // the one-time value it carries
    int64_t ReceivedAt = 0;
};

// A recording sent for a stored score, with the score's one-time value as its upload ticket.
struct TRecordingToAdd {
    std::string Ticket;
    std::string Bytes;
    int64_t ReceivedAt = 0;  // seconds since 1970, by the same clock as the scores'
};

enum class TUploadOutcome : uint8_t {
    Stored,   // kept and on the database's disk, waiting for the verifier
    Unknown,  // no score holds this ticket (never given, or already used); nothing stored
    Expired,  // the ticket's time is over; it is used up now, nothing stored
    Busy,     // as TStoreOutcome::Busy
    Failed,   // as TStoreOutcome::Failed
};

// A recording a verification worker holds until it gives its verdict.
struct TVerifyJob {
    int64_t ScoreId = 0;
    int32_t Score = 0;  // the score the row says
    std::string Recording;
    int Attempt = 0;    // 1 for the first claim
    int64_t Claim = 0;  // the claim's own number: a verdict counts only while the claim stands
};

// The queue of recordings to verify, kept in the database so that every instance on it shares
// the work. Each object has a connection of its own and is used by one thread; its calls wait for
// the database.
class TVerifyQueue {
public:
    virtual ~TVerifyQueue() = default;
    // The oldest pending recording that nobody holds, or whose holder has held it past the claim
    // timeout (an instance that died); now held here. One held too often already is given up,
    // marked failed, instead. nullopt when there is none; throws std::runtime_error when the
    // database refused.
    virtual std::optional<TVerifyJob> Claim() = 0;
    // The verdict on a job held here; false, changing nothing, when the claim was lost meanwhile.
    // reason is kept with a failed one.
    virtual bool Finish(const TVerifyJob& job, bool verified, const std::string& reason) = 0;
    // The job back to the queue, this attempt not counted: the verifier could not be started.
    virtual void Release(const TVerifyJob& job) = 0;
};

enum class TStoreOutcome : uint8_t {
    Done,          // issued; or stored, and on the database's disk
    ValueRefused,  // the one-time value is unknown, used or expired; nothing stored
    Busy,          // the database stayed locked past its busy timeout; nothing stored, try later
    Failed,        // the database refused; nothing stored
};

class TScoreStore {
public:
    // The number of best scores the page shows.
    static constexpr int PageLength = 100;

    using IssueDone = std::function<void(TStoreOutcome, std::string value)>;
    using AddDone = std::function<void(TStoreOutcome)>;
    using UploadDone = std::function<void(TUploadOutcome)>;
    // The recording's bytes, or null when that score has none.
    using FetchDone = std::function<void(TStoreOutcome, std::shared_ptr<const std::string>)>;

    virtual ~TScoreStore() = default;

    // A fresh one-time value for a client at address; an address holds at most its quota of live
    // values, a new one forgetting that address's oldest.
    virtual void Issue(const std::string& address, IssueDone done) = 0;
    // Uses up the score's value and writes its row; Done only once the row is durable. Rows are
    // written in batches, one commit for all that arrived while the last batch was written.
    virtual void Add(TScoreToAdd score, AddDone done) = 0;
    // Keeps a recording for the score whose upload ticket it carries (set by Add, usable once,
    // for UploadTicketSeconds) and queues it for verification; Stored only once it is durable.
    virtual void AddRecording(TRecordingToAdd recording, UploadDone done) = 0;
    // A score's recording, read on the store's thread.
    virtual void FetchRecording(int64_t scoreId, FetchDone done) = 0;
    // A queue of the verification jobs with a connection of its own; throws std::runtime_error
    // when the database cannot be reached.
    virtual std::unique_ptr<TVerifyQueue> OpenVerifyQueue() = 0;
    // The page of the best scores as last read; read again after every change. Never null.
    virtual std::shared_ptr<const std::string> Page() const = 0;

    // Reads the database now and waits for it: for tests and tools, not for the network threads.
    virtual std::vector<TStoredScore> Best(int limit) = 0;
};

// The settings a store is opened with.
struct TStoreSettings {
    std::string Database;          // an SQLite file, or a "postgresql://" URI
    int BusyTimeoutMs = 3000;      // how long a write waits for another's lock before Busy
    size_t ValuesPerAddress = 16;  // live one-time values one address may hold
    size_t MaxBatch = 512;         // rows in one commit at most
    // The clock of the values' ten minutes in memory (SQLite); tests put their own in. Empty: the
    // steady clock. PostgreSQL keeps the values by the database's own clock instead.
    std::function<int64_t()> SteadyMs;
    // Verified scores only on the page (and in Best).
    bool VerifiedOnly = false;
    int64_t UploadTicketSeconds = 600;  // a stored score's ticket for its recording lasts this long
    // A claim held longer is taken to be an instance's that died, and the job is claimed again;
    // longer than the verifier's time limit.
    int64_t ClaimTimeoutSeconds = 300;
    int MaxAttempts = 3;  // claims of one job at most; past them it is failed
    // The clock of the claims (SQLite; PostgreSQL uses the database's). Empty: the system clock.
    std::function<int64_t()> WallSeconds;
};

// Opens the store the settings name, checks it and reads its page; throws std::runtime_error
// with the database's own reason when the database is damaged, read-only or out of reach.
std::unique_ptr<TScoreStore> OpenScoreStore(const TStoreSettings& settings);
