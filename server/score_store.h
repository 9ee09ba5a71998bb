// Where the scores and the one-time values live, behind one interface: SQLite on one machine
// (the values in memory), PostgreSQL for several (the values in the database, so that any
// instance takes a value another one gave out). The network threads call in and never wait on a
// disk or a database: each answer comes back through its callback, at once or later from the
// store's own writer thread, and exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TStoredScore {
    int64_t Id = 0;
    std::string Name;  // as the game sent it, in its 8-bit encoding
    int32_t Score = 0;
    std::string AddText;
    int64_t ReceivedAt = 0;  // seconds since 1970, UTC
};

// A submission that decoded and read back, waiting for its value to be checked and its row written.
struct TScoreToAdd {
    std::string Name;
    int32_t Score = 0;
    std::string AddText;
    std::string ServerValue;  // the one-time value it carries
    int64_t ReceivedAt = 0;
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

    virtual ~TScoreStore() = default;

    // A fresh one-time value for a client at address; an address holds at most its quota of live
    // values, a new one forgetting that address's oldest.
    virtual void Issue(const std::string& address, IssueDone done) = 0;
    // Uses up the score's value and writes its row; Done only once the row is durable. Rows are
    // written in batches, one commit for all that arrived while the last batch was written.
    virtual void Add(TScoreToAdd score, AddDone done) = 0;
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
};

// Opens the store the settings name, checks it and reads its page; throws std::runtime_error
// with the database's own reason when the database is damaged, read-only or out of reach.
std::unique_ptr<TScoreStore> OpenScoreStore(const TStoreSettings& settings);
