// The store a --db names: a "postgresql://" or "postgres://" address, or an SQLite file.
#include <stdexcept>

#include "server/score_store.h"
#include "server/sqlite_store.h"
#ifdef COOPWARD_SCORES_POSTGRES
#include "server/postgres_store.h"
#endif

std::unique_ptr<TScoreStore> OpenScoreStore(const TStoreSettings& settings) {
    const std::string& database = settings.Database;
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
#ifdef COOPWARD_SCORES_POSTGRES
        return OpenPostgresStore(settings);
#else
        throw std::runtime_error("this coopward-scores was built without PostgreSQL (libpq)");
#endif
    }
    return OpenSqliteStore(settings);
}
