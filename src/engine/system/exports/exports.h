// The engine operations as the library exports them: plain C functions named as in the table
// of engine_api.h, visible outside the library (which is otherwise built with hidden symbols).
// Declaring them from the table's own list makes a definition that differs from it an error.
#pragma once

#include "engine/engine_api.h"

#ifdef _WIN32
#define COOPWARD_EXPORT __declspec(dllexport)
#else
#define COOPWARD_EXPORT __attribute__((visibility("default")))
#endif

#define COOPWARD_ENGINE_EXPORT(ret, name, params, args) extern "C" COOPWARD_EXPORT ret name params;
COOPWARD_ENGINE_OPERATIONS(COOPWARD_ENGINE_EXPORT)
#undef COOPWARD_ENGINE_EXPORT
