#include "platform/core/HostLoop.h"

#include "platform/core/Engine.h"

namespace Platform::HostLoop {

std::optional<std::vector<std::string>> Begin(int argc, char** argv, std::string& /*error*/) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void DescribeDevice(EngineOptions& /*options*/) {}

int Run(std::unique_ptr<Engine> engine) { return engine->Run(); }

}  // namespace Platform::HostLoop
