// The scores and the one-time values in PostgreSQL, for several server instances behind one
// proxy: a value one instance gave out is taken by any other, and each instance's page follows
// the rows the others store.
#pragma once

#include <memory>

#include "server/score_store.h"

// Opens the store at settings.Database, a libpq connection URI ("postgresql://…"), making the
// tables when missing; throws std::runtime_error with libpq's own reason when the server cannot
// be reached or the tables cannot be made. The values' ten minutes follow the database's clock,
// the one clock every instance shares (settings.SteadyMs is not read).
std::unique_ptr<TScoreStore> OpenPostgresStore(const TStoreSettings& settings);
