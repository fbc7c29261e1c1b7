#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Engine;
struct EngineOptions;

// What differs in how a process hosts the engine. Natively the arguments are the command line's
// and the frames run in a loop until the end. In a browser the arguments come from the page
// address's query (AddressOptions) and each frame runs from one of the browser's animation
// frames, so nothing blocks the page; the process status reaches the page when the run ends.
namespace HostLoop {

// Readies the host and returns the arguments, or nullopt with a one-line reason in `error`.
[[nodiscard]] std::optional<std::vector<std::string>> Begin(int argc, char** argv, std::string& error);
// Fills in what the host knows of the device and the command line did not say. The device
// language, unless --lang gave one: natively a window's is the desktop's locale (LC_ALL,
// LC_MESSAGES, LANG), while headless and off-screen runs keep English so that they come out the
// same on every machine; in a browser it is the browser's language. A locale of a language the
// engine does not list keeps English. In a browser also the platform kind: a phone's (iOS or
// Android, by the browser's own name) when the device's primary pointer is a finger, so the game
// reads touches as it does on a phone; the desktop's with a mouse.
void DescribeDevice(EngineOptions& options);
// Runs the booted engine to its end and returns the process status. In a browser it hands the
// engine to the animation frames instead and ends the process with that status when it is done.
int Run(std::unique_ptr<Engine> engine);

}  // namespace HostLoop
}  // namespace Platform
