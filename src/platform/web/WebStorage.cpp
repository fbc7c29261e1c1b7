// The data folder in a browser: the program reads and writes it in memory (emscripten's file
// system), and IDBFS keeps it in IndexedDB. The page reads the stored folder before the program
// starts (web/library.js); Persist sends it back and answers when IndexedDB has it.

#include "platform/core/Files.h"
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdint>
#include <map>
#include <utility>

namespace Platform {
namespace {

// By ticket; never destroyed, so an answer that comes while the program ends finds it whole.
auto& s_waiting = *new std::map<uint32_t, Files::PersistDone>();
uint32_t s_nextTicket = 1;

}  // namespace

void Files::PersistDataFolder(PersistDone done) {
    const uint32_t ticket = s_nextTicket++;
    s_waiting.emplace(ticket, std::move(done));
    cupidora_persist_data(ticket);
}

}  // namespace Platform

// The page's answer to a persist: 1 when IndexedDB has the folder, else 0 with the reason.
extern "C" EMSCRIPTEN_KEEPALIVE void cupidora_data_persisted(uint32_t ticket, int persisted, const char* error) {
    const auto it = Platform::s_waiting.find(ticket);
    if (it == Platform::s_waiting.end()) return;
    Platform::Files::PersistDone done = std::move(it->second);
    Platform::s_waiting.erase(it);
    done(persisted != 0, error != nullptr ? error : "");
}
