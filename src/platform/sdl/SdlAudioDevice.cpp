#include "platform/sdl/SdlAudioDevice.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 512;  // about 12 ms of latency at 44.1 kHz
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

}  // namespace

SdlAudioDevice::SdlAudioDevice(std::string mixerFile) : m_library(std::move(mixerFile)) {}

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open() {
    if (m_open) return true;
    std::vector<HeldSound> held = std::move(m_held);
    m_held.clear();
    if (!m_library.Load()) return false;
    m_mix = &m_library.api();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio: SDL could not start its audio subsystem: ") + SDL_GetError());
        return false;
    }
    if (m_mix->OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        Log::Warning(std::string("No audio: the mixer could not open a device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_mix->QuerySpec(&m_frequency, &m_format, &m_deviceChannels);
    m_channels.assign(static_cast<size_t>(m_mix->AllocateChannels(kFirstChannels)), Channel{});
    m_open = true;
    // In the order they were asked for; a pause in force holds them as it holds every other.
    for (const HeldSound& h : held) Start(*h.source, *h.clip, h.volume, h.loop, h.oneShot);
    return true;
}

void SdlAudioDevice::Close() {
    m_held.clear();
    if (!m_open) return;
    m_mix->HaltChannel(-1);
    // The chunks point into buffers this device owns; free them only once nothing plays.
    for (CachedClip& c : m_clips) m_mix->FreeChunk(c.chunk);
    m_clips.clear();
    m_channels.clear();
    m_mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    const std::weak_ptr<const AudioClip> owner = clip.weak_from_this();
    for (auto it = m_clips.begin(); it != m_clips.end(); ++it) {
        if (it->key != &clip) continue;
        if (!it->clip.owner_before(owner) && !owner.owner_before(it->clip)) return it->chunk;
        // Another clip took a dead one's address; Mix_FreeChunk halts whatever still plays it.
        m_mix->FreeChunk(it->chunk);
        m_clips.erase(it);
        break;
    }
    if (clip.data().empty() || clip.channels() < 1 || clip.channels() > 2 || clip.frequency() <= 0)
        return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), m_format,
                          static_cast<Uint8>(m_deviceChannels), m_frequency) < 0) {
        Log::Error("Audio clip '" + clip.name() + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    // Clips made and dropped at run time would pile up; the dead ones go once they are silent.
    std::erase_if(m_clips, [this](const CachedClip& c) {
        if (!c.clip.expired() || c.key == nullptr) return false;
        for (size_t ch = 0; ch < m_channels.size(); ++ch) {
            if (m_mix->Playing(static_cast<int>(ch)) != 0 && m_mix->GetChunk(static_cast<int>(ch)) == c.chunk)
                return false;
        }
        m_mix->FreeChunk(c.chunk);
        return true;
    });
    CachedClip cached;
    cached.key = &clip;
    cached.clip = owner;
    const size_t inBytes = clip.data().size() * sizeof(float);
    cached.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(cached.bytes.data(), clip.data().data(), inBytes);
    cvt.buf = cached.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Audio clip '" + clip.name() + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    const auto outBytes = static_cast<Uint32>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
    cached.bytes.resize(outBytes);
    // The conversion needs room for its worst case (len_mult rounds each step up, to twice or more
    // of what comes out); the clip is kept for the run, so it keeps only what it holds.
    cached.bytes.shrink_to_fit();
    cached.chunk = m_mix->QuickLoad_RAW(cached.bytes.data(), outBytes);
    if (cached.chunk == nullptr) {
        Log::Error("Audio clip '" + clip.name() + "' cannot be loaded: " + SDL_GetError());
        return nullptr;
    }
    // The vector's buffer does not move when the record does, so the chunk stays valid.
    m_clips.push_back(std::move(cached));
    return m_clips.back().chunk;
}

int SdlAudioDevice::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int channel = m_mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 && static_cast<int>(m_channels.size()) < kMaxChannels) {
        // Every channel is busy: make room rather than drop the sound.
        const int count =
            m_mix->AllocateChannels(std::min(kMaxChannels, static_cast<int>(m_channels.size()) * 2));
        m_channels.resize(static_cast<size_t>(count));
        channel = m_mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    return channel;
}

void SdlAudioDevice::Play(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
#ifdef __EMSCRIPTEN__
    // Until the player first touches the page the browser holds its sound device still. A sound
    // asked for before would be heard late, all at once with every other, when it lets go: it is
    // dropped instead, as a device with no sound drops it. A loop starts, and plays from then.
    if (!loop && cupidora_audio_running() == 0) return;
#endif
    if (!m_open) {
        // Kept for the opening, with its clip: the game may let the clip go before then.
        std::shared_ptr<const AudioClip> kept = clip.weak_from_this().lock();
        if (kept == nullptr) return;
        if (!oneShot) {
            std::erase_if(m_held, [&source](const HeldSound& h) { return h.source == &source && !h.oneShot; });
        }
        m_held.push_back(HeldSound{&source, std::move(kept), volume, loop, oneShot});
        return;
    }
    Start(source, clip, volume, loop, oneShot);
}

void SdlAudioDevice::Start(AudioSource& source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
    if (!oneShot) {
        // A plain play replaces what the source played before; its one-shots ring on.
        for (size_t ch = 0; ch < m_channels.size(); ++ch) {
            if (m_channels[ch].owner == &source && !m_channels[ch].oneShot) {
                m_mix->HaltChannel(static_cast<int>(ch));
                m_channels[ch] = Channel{};
            }
        }
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (chunk == nullptr) return;
    const int channel = PlayOnFreeChannel(chunk, loop);
    if (channel < 0 || static_cast<size_t>(channel) >= m_channels.size()) {
        Log::Warning("Audio clip '" + clip.name() + "' was dropped: every mixer channel is busy");
        return;
    }
    m_mix->Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A sound started during a pause waits with the others.
    if (m_paused) m_mix->Pause(channel);
    m_channels[static_cast<size_t>(channel)] = Channel{&source, oneShot};
}

void SdlAudioDevice::SetPaused(bool paused) {
    m_paused = paused;
    if (!m_open) return;
    // A paused channel still counts as playing, so sources read the same during the pause.
    if (paused) {
        m_mix->Pause(-1);
    } else {
        m_mix->Resume(-1);
    }
}

void SdlAudioDevice::Stop(AudioSource& source) {
    std::erase_if(m_held, [&source](const HeldSound& h) { return h.source == &source; });
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
        if (m_channels[ch].owner != &source) continue;
        m_mix->HaltChannel(static_cast<int>(ch));
        m_channels[ch] = Channel{};
    }
}

size_t SdlAudioDevice::cachedBytes() const {
    size_t bytes = 0;
    for (const CachedClip& c : m_clips) bytes += c.bytes.capacity();
    return bytes;
}

size_t SdlAudioDevice::chunkBytes() const {
    size_t bytes = 0;
    for (const CachedClip& c : m_clips) bytes += c.bytes.size();  // the chunk is all of its buffer
    return bytes;
}

bool SdlAudioDevice::IsPlaying(const AudioSource& source) const {
    for (const HeldSound& h : m_held) {
        if (h.source == &source) return true;
    }
    for (size_t ch = 0; ch < m_channels.size(); ++ch) {
        if (m_channels[ch].owner == &source && m_mix->Playing(static_cast<int>(ch)) != 0) return true;
    }
    return false;
}

}  // namespace Platform
