// Loads the engine library from beside the program and binds its operations by name.
#pragma once

#include <string>

#include "engine/engine_api.h"

// The message shown when the engine library is missing or incomplete.
inline constexpr const char* EngineMissingMessage = "The 3Impact DLL was not loaded or could not be found.";

// The engine library's file name in the game folder.
#ifdef _WIN32
inline constexpr const char* EngineLibraryName = "SYSTEM.dll";
#else
inline constexpr const char* EngineLibraryName = "SYSTEM.so";
#endif

// Loads the library at path and fills table with every operation. False when the library
// cannot be loaded or lacks an operation; missing then names what was not found.
bool LoadEngineLibrary(const std::string& path, TEngineTable& table, std::string& missing);
