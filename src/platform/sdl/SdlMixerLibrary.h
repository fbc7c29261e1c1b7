#pragma once

#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace Platform {

// The SDL2_mixer functions the audio device calls, each under its own name less the "Mix_".
struct SdlMixerApi {
    int (*OpenAudio)(int frequency, uint16_t format, int channels, int chunkSize) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*QuerySpec)(int* frequency, uint16_t* format, int* channels) = nullptr;
    int (*AllocateChannels)(int count) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(uint8_t* bytes, uint32_t length) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    // Mix_PlayChannel is a macro over this one, with ticks -1.
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*Paused)(int channel) = nullptr;
    Mix_Chunk* (*GetChunk)(int channel) = nullptr;
};

// SDL2_mixer on the desktop is opened at run time rather than linked: Debian's build of it brings
// some thirty libraries (fluidsynth, glib, pulse, modplug...) whose loading and initializers would
// otherwise all come before the first frame, and every later dlopen (the GL driver's) would search
// them. The web and Android builds link the mixer, and the table then holds its own functions.
class SdlMixerLibrary {
public:
    static constexpr const char* kFileName = "libSDL2_mixer-2.0.so.0";

    explicit SdlMixerLibrary(std::string fileName = kFileName) : m_fileName(std::move(fileName)) {}

    // Opens the library and fills the table, once; false with a warning that names the missing
    // library or function. A loaded library stays mapped for the life of the process: what it
    // brought (pulse, glib) leaves threads and exit handlers of its own behind.
    bool Load();
    [[nodiscard]] bool loaded() const { return m_loaded; }
    [[nodiscard]] const SdlMixerApi& api() const { return m_api; }
    [[nodiscard]] const std::string& fileName() const { return m_fileName; }

private:
    std::string m_fileName;
    SdlMixerApi m_api;
    bool m_loaded = false;
};

}  // namespace Platform
