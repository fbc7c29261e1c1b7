/*
 * Fills the table of mixer functions in one of two ways: the web and Android builds take the
 * addresses of linked functions, the others look each one up by name in a library opened at run
 * time. In the second way the table is stored only once every lookup has succeeded, so a failed
 * Load leaves its pointers null and loaded() false, and a later call tries again.
 */
#include "platform/sdl/SdlMixerLibrary.h"

#include "platform/core/Log.h"

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <SDL_mixer.h>
#else
#include <dlfcn.h>
#endif

namespace Platform {

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)

bool SdlMixerLibrary::Load() {
    m_api.OpenAudio = &Mix_OpenAudio;
    m_api.CloseAudio = &Mix_CloseAudio;
    m_api.QuerySpec = &Mix_QuerySpec;
    m_api.AllocateChannels = &Mix_AllocateChannels;
    m_api.QuickLoad_RAW = &Mix_QuickLoad_RAW;
    m_api.FreeChunk = &Mix_FreeChunk;
    m_api.PlayChannelTimed = &Mix_PlayChannelTimed;
    m_api.HaltChannel = &Mix_HaltChannel;
    m_api.Volume = &Mix_Volume;
    m_api.Pause = &Mix_Pause;
    m_api.Resume = &Mix_Resume;
    m_api.Playing = &Mix_Playing;
    m_api.Paused = &Mix_Paused;
    m_api.GetChunk = &Mix_GetChunk;
    m_loaded = true;
    return true;
}

#else

namespace {

// Fills `out` with the function `name`; false with `name` added to `missing` when there is none.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& out, std::string& missing) {
    // The field's declared type decides the cast and nothing checks it against the library, so the
    // signatures in SdlMixerApi must match the mixer's own.
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (out != nullptr) return true;
    missing += missing.empty() ? name : std::string(", ") + name;
    return false;
}

}  // namespace

bool SdlMixerLibrary::Load() {
    if (m_loaded) return true;
    // Local: the mixer's own dependencies stay out of the scope every later dlopen searches.
    void* handle = dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears its message once read, so the result is kept for both the null test and
        // the text.
        const char* reason = dlerror();
        Log::Warning("No audio: the mixer library " + m_fileName +
                     " could not be loaded: " + (reason != nullptr ? reason : "no reason given"));
        return false;
    }
    // Filled locally first, so m_api never holds pointers into a library that is closed again
    // below.
    SdlMixerApi api;
    std::string missing;
    bool all = true;
    // Unlike &&, &= still makes the call when all is already false, so the warning lists every
    // missing function and not just the first.
    all &= Resolve(handle, "Mix_OpenAudio", api.OpenAudio, missing);
    all &= Resolve(handle, "Mix_CloseAudio", api.CloseAudio, missing);
    all &= Resolve(handle, "Mix_QuerySpec", api.QuerySpec, missing);
    all &= Resolve(handle, "Mix_AllocateChannels", api.AllocateChannels, missing);
    all &= Resolve(handle, "Mix_QuickLoad_RAW", api.QuickLoad_RAW, missing);
    all &= Resolve(handle, "Mix_FreeChunk", api.FreeChunk, missing);
    all &= Resolve(handle, "Mix_PlayChannelTimed", api.PlayChannelTimed, missing);
    all &= Resolve(handle, "Mix_HaltChannel", api.HaltChannel, missing);
    all &= Resolve(handle, "Mix_Volume", api.Volume, missing);
    all &= Resolve(handle, "Mix_Pause", api.Pause, missing);
    all &= Resolve(handle, "Mix_Resume", api.Resume, missing);
    all &= Resolve(handle, "Mix_Playing", api.Playing, missing);
    all &= Resolve(handle, "Mix_Paused", api.Paused, missing);
    all &= Resolve(handle, "Mix_GetChunk", api.GetChunk, missing);
    if (!all) {
        Log::Warning("No audio: the mixer library " + m_fileName + " lacks " + missing);
        // Nothing of it has run yet beyond its initializers, so it may go again.
        dlclose(handle);
        return false;
    }
    m_api = api;
    m_loaded = true;
    return true;
}

#endif

}  // namespace Platform
