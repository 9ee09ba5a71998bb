// Binding the engine table by name.
#include "engine/engine_loader.h"

#include "platform/platform.h"

bool LoadEngineLibrary(const std::string& path, TEngineTable& table, std::string& missing) {
    // If the library fails to open, missing names the path rather than an operation.
    void* library = Platform::LibraryOpen(path);
    if (!library) {
        missing = path;
        return false;
    }
    missing.clear();
#define COOPWARD_ENGINE_BIND(ret, name, params, args)                                      \
    table.name = reinterpret_cast<ret(*) params>(Platform::LibrarySymbol(library, #name)); \
    if (!table.name && missing.empty()) missing = #name;
    COOPWARD_ENGINE_OPERATIONS(COOPWARD_ENGINE_BIND)
#undef COOPWARD_ENGINE_BIND
    return missing.empty();
}
