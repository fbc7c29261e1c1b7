#pragma once

// What the page offers the program: the functions of web/library.js, linked in with --js-library.
// Only the web backend's own files include this.

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" {
// Sends the data folder to IndexedDB; the answer comes later through cupidora_data_persisted.
void cupidora_persist_data(uint32_t ticket);
// Why the stored data folder could not be read at start-up (malloc'd), or null when it was read.
char* cupidora_storage_error();
// Listens for visibility, focus, the page going away, and the first touch that unlocks sound.
void cupidora_start_page_services();
int cupidora_audio_running();
int cupidora_can_vibrate();
void cupidora_vibrate(int milliseconds);
// navigator.language (malloc'd), empty when the browser says none.
char* cupidora_browser_language();
// A string setting of the page's config.json (malloc'd), or null.
char* cupidora_page_setting(const char* name);
int cupidora_send_beacon(const char* url, const char* body);
}

namespace Platform::WebPage {

// The text of a string the page allocated, which it frees; empty for null.
inline std::string Take(char* text) {
    if (text == nullptr) return {};
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace Platform::WebPage
