// The store of one machine: the scores in an SQLite file in WAL mode, written in batches by one
// writer thread; the one-time values in memory.
#pragma once

#include <memory>

#include "server/score_store.h"

// Opens, checks and reads the file the settings name; throws std::runtime_error with SQLite's
// own reason when it is damaged, read-only, or cannot be opened or made.
std::unique_ptr<TScoreStore> OpenSqliteStore(const TStoreSettings& settings);
