// Which place a score takes in the table, and how it enters.
#include "storage/records.h"

#include <gtest/gtest.h>

TEST(Records, QualificationAgainstTheDefaultTable) {
    const TRecords table = DefaultRecords();
    struct Case {
        int score;
        int rank;
    };
    // The default table holds 1000 down to 100 in steps of 100. RecordRankFor gives the place a
    // score would take, or 0 if none, and a tie does not pass: 500 ranks 7, below the stored 500,
    // and 100 misses the table.
    const Case cases[] = {{550, 6}, {500, 7}, {100, 0}, {101, 10}, {1001, 1}, {1000, 2}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) EXPECT_EQ(RecordRankFor(table, c.score), c.rank) << c.score;
}

TEST(Records, InsertionMovesTheLowerEntriesDown) {
    TRecords table = DefaultRecords();
    // Places 6 to 9 move down one, so the old 10th is dropped.
    InsertRecord(table, 6, "Hilda", 550);
    EXPECT_EQ(table.Entry(5).Score, 600);
    EXPECT_EQ(table.Entry(6), (TRecordEntry{"Hilda", 550}));
    EXPECT_EQ(table.Entry(7).Score, 500);
    EXPECT_EQ(table.Entry(10).Score, 200);  // the old 100 is gone
}

TEST(Records, InsertionAtTenthPlaceReplacesOnlyIt) {
    TRecords table = DefaultRecords();
    InsertRecord(table, 10, "Ten", 101);
    TRecords expected = DefaultRecords();
    expected.Entry(10) = {"Ten", 101};
    EXPECT_EQ(table, expected);
}
