#pragma once

#include "player/intercept/import_interception_state.h"

#include <cstddef>
#include <windows.h>

namespace vt {

// Redirects the system calls that the player module and two system libraries make to the engine's
// replacements, by overwriting in each module's image every word that holds the address of one of the
// system functions. Each returns the number of words replaced: 0 when the module is not loaded or a
// library or function the redirection needs is missing. Run once each, in this order, after the player
// exists and before the movie loads; the replacements read their state from Interception().
std::size_t InterceptPlayerImports();  // the player module, at most 15 words
std::size_t InterceptUrlmonImports();  // "urlmon.dll", at most 7 words
std::size_t InterceptShlwapiImports(); // "SHLWAPI.dll", at most 10 words (11 on the NT platform)

// The first of "Flash.ocx", "Flash8.ocx", "Flash8r22.ocx" that is loaded in the process.
HMODULE FindPlayerModule();

} // namespace vt
