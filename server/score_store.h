// The scores received, kept in one SQLite table; safe to use from the server's worker threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

struct TStoredScore {
    int64_t Id = 0;
    std::string Name;  // as the game sent it, in its 8-bit encoding
    int32_t Score = 0;
    std::string AddText;
    int64_t ReceivedAt = 0;  // seconds since 1970, UTC
};

class TScoreStore {
public:
    // Opens or creates the database file and its table; throws std::runtime_error when it cannot.
    explicit TScoreStore(const std::string& path);
    ~TScoreStore();
    TScoreStore(const TScoreStore&) = delete;
    TScoreStore& operator=(const TScoreStore&) = delete;

    // False when the database refused the row.
    bool Add(const std::string& name, int32_t score, const std::string& addText, int64_t receivedAt);
    // The best scores first; among equal scores the earlier one first.
    std::vector<TStoredScore> Best(int limit);
    int64_t Count();

private:
    sqlite3_stmt* Prepare(const char* sql);

    std::mutex Lock;
    sqlite3* Database = nullptr;
    sqlite3_stmt* InsertScore = nullptr;
    sqlite3_stmt* SelectBest = nullptr;
    sqlite3_stmt* CountScores = nullptr;
};
