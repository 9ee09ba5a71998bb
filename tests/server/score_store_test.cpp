// The scores database and the one-time values, below the server's routes.
#include "server/score_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "server/one_time_values.h"

TEST(ScoreStore, KeepsScoresInItsFileAndListsTheBestHundredFirst) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("coopward-store-test-" + std::to_string(std::random_device{}()) + ".db");
    {
        TScoreStore store(path.string());
        for (int i = 0; i < 105; ++i) ASSERT_TRUE(store.Add("n" + std::to_string(i), i * 7 % 105, "", i));
        ASSERT_TRUE(store.Add(std::string("\0\xFF", 2), 1000, std::string(1, '\0'), 200));
    }
    {
        TScoreStore reopened(path.string());
        EXPECT_EQ(reopened.Count(), 106);
        const std::vector<TStoredScore> best = reopened.Best(100);
        ASSERT_EQ(best.size(), 100u);
        EXPECT_EQ(best[0].Name, std::string("\0\xFF", 2));
        EXPECT_EQ(best[0].AddText, std::string(1, '\0'));
        for (size_t i = 1; i < best.size(); ++i) EXPECT_GE(best[i - 1].Score, best[i].Score);
    }
    std::filesystem::remove(path);
    EXPECT_THROW(TScoreStore("/nonexistent-folder/scores.db"), std::runtime_error);
}

TEST(OneTimeValues, ForgetsTheOldestPastItsCapacity) {
    TOneTimeValues values;
    const auto now = TOneTimeValues::Clock::now();
    const std::string oldest = values.Issue(now);
    const std::string second = values.Issue(now);
    for (size_t i = 2; i < TOneTimeValues::Capacity; ++i) values.Issue(now);
    EXPECT_TRUE(values.Redeem(oldest, now));  // still within the capacity
    values.Issue(now);
    values.Issue(now);
    EXPECT_FALSE(values.Redeem(second, now));
    EXPECT_FALSE(values.Redeem(oldest, now));
    EXPECT_FALSE(values.Redeem("", now));
}
