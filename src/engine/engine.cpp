// Keeps the engine table that LibInit receives.
#include "engine/engine_api.h"

namespace {
const TEngineTable* StoredTable = nullptr;
}

void LibInit(const TEngineTable* table) { StoredTable = table; }

const TEngineTable* EngineTable() { return StoredTable; }
