/*
 * Keeps one process-wide runner, built on first use and empty until set, so test it before
 * calling.
 */
#include "engine/render/FrontEnd.h"

namespace engine {

namespace {
FrontEndRunner& Runner() {
    static FrontEndRunner runner;
    return runner;
}
}  // namespace

void SetFrontEndRunner(FrontEndRunner runner) {
    Runner() = std::move(runner);
}
const FrontEndRunner& GetFrontEndRunner() {
    return Runner();
}

}  // namespace engine
