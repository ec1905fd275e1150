// The process's HTTP client for game code that has none handed to it: the
// desktop front end installs its real one at start-up, tests a fake one.
// Null until something is installed.
#pragma once

#include <memory>

#include "engine/web/WebClient.h"

namespace engine {

void SetDefaultWebClient(std::shared_ptr<WebClient> client);
std::shared_ptr<WebClient> DefaultWebClient();

}  // namespace engine
