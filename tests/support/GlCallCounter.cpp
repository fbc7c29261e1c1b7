/*
 * Counts OpenGL calls by swapping epoxy's global function pointers for small wrappers that count
 * and then forward. RegisterAll gives each listed function a Slot in a global table; the
 * constructor installs the wrappers, the destructor takes them out, and the query methods read the
 * table. Each wrapper also keeps the draw and upload state up to date, so an upload is tallied
 * separately once a draw has been seen. All of this state is global, so it is shared by every
 * GlCallCounter object.
 */
#include "support/GlCallCounter.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

namespace TestSupport {
namespace {

enum class Role { Other, Draw, TextureUpload };

// The untyped side of one Wrapper: plain function pointers let the counter loop over wrappers
// whose GL signatures differ.
struct Slot {
    const char* name = nullptr;
    void (*install)() = nullptr;
    void (*restore)() = nullptr;
    Role role = Role::Other;
    std::atomic<int64_t> count{0};
};

// Must be at least the length of the list in RegisterAll, now 65, because Register takes the next
// index as it comes.
constexpr size_t kMaxSlots = 96;
std::array<Slot, kMaxSlots> g_slots;
size_t g_slotCount = 0;
// Since the last Reset: whether a draw was made, and the texture uploads made after one.
std::atomic<bool> g_drawn{false};
std::atomic<int64_t> g_uploadsAfterDraw{0};

// Draws are matched by prefix, uploads by full name. A glDrawBuffers added to the list would
// therefore count as a draw, while glTexParameteri stays Other.
Role RoleOf(const char* name) {
    if (std::strncmp(name, "glDraw", 6) == 0) return Role::Draw;
    for (const char* upload : {"glTexImage2D", "glTexImage3D", "glTexSubImage2D", "glTexSubImage3D"}) {
        if (std::strcmp(name, upload) == 0) return Role::TextureUpload;
    }
    return Role::Other;
}

// One wrapper per dispatch slot: the template is instantiated for each slot's address, so each
// wrapper knows its own real entry point and its own count.
template <auto* Dispatch, class F>
struct Wrapper;

template <auto* Dispatch, class R, class... A>
struct Wrapper<Dispatch, R(EPOXY_CALLSPEC*)(A...)> {
    using Function = R(EPOXY_CALLSPEC*)(A...);
    static inline Function real = nullptr;
    // What the dispatch slot held before Install, kept only for Restore. It may be epoxy's
    // first-use resolver, which writes the resolved address into the slot and would push the
    // wrapper out; that is why Call forwards to real instead.
    static inline Function saved = nullptr;
    static inline Slot* slot = nullptr;

    static R EPOXY_CALLSPEC Call(A... args) {
        slot->count.fetch_add(1, std::memory_order_relaxed);
        if (slot->role == Role::Draw) {
            g_drawn = true;
        } else if (slot->role == Role::TextureUpload && g_drawn) {
            g_uploadsAfterDraw.fetch_add(1, std::memory_order_relaxed);
        }
        return real(args...);
    }
    static void Install() {
        real = reinterpret_cast<Function>(SDL_GL_GetProcAddress(slot->name));
        // Without an entry point the slot stays untouched, and calls through it go uncounted.
        if (real == nullptr) return;
        saved = *Dispatch;
        *Dispatch = &Call;
    }
    static void Restore() {
        // Only a slot that still holds this wrapper is put back, so a pointer written there by
        // something else since Install is kept.
        if (real != nullptr && *Dispatch == &Call) *Dispatch = saved;
    }
    static void Register(const char* name) {
        Slot& s = g_slots[g_slotCount++];
        s.name = name;
        s.install = &Install;
        s.restore = &Restore;
        s.role = RoleOf(name);
        slot = &s;
    }
};

// The # and ## operators take fn unexpanded. That matters because epoxy's header defines each gl
// name as a macro for its epoxy_ pointer, and the table needs the plain GL name.
#define CUPIDORA_COUNTED(fn) Wrapper<&epoxy_##fn, decltype(epoxy_##fn)>::Register(#fn)

void RegisterAll() {
    // The table is filled once per process; a later counter reuses it instead of adding every
    // function again.
    if (g_slotCount != 0) return;
    CUPIDORA_COUNTED(glActiveTexture);
    CUPIDORA_COUNTED(glAttachShader);
    CUPIDORA_COUNTED(glBindBuffer);
    CUPIDORA_COUNTED(glBindBufferBase);
    CUPIDORA_COUNTED(glBindBufferRange);
    CUPIDORA_COUNTED(glBindFramebuffer);
    CUPIDORA_COUNTED(glBindTexture);
    CUPIDORA_COUNTED(glBindVertexArray);
    CUPIDORA_COUNTED(glBlendFuncSeparate);
    CUPIDORA_COUNTED(glBufferData);
    CUPIDORA_COUNTED(glBufferSubData);
    CUPIDORA_COUNTED(glClear);
    CUPIDORA_COUNTED(glClearColor);
    CUPIDORA_COUNTED(glClientWaitSync);
    CUPIDORA_COUNTED(glCompileShader);
    CUPIDORA_COUNTED(glCreateProgram);
    CUPIDORA_COUNTED(glCreateShader);
    CUPIDORA_COUNTED(glDeleteBuffers);
    CUPIDORA_COUNTED(glDeleteProgram);
    CUPIDORA_COUNTED(glDeleteShader);
    CUPIDORA_COUNTED(glDeleteSync);
    CUPIDORA_COUNTED(glDeleteTextures);
    CUPIDORA_COUNTED(glDeleteVertexArrays);
    CUPIDORA_COUNTED(glDepthFunc);
    CUPIDORA_COUNTED(glDepthMask);
    CUPIDORA_COUNTED(glDisable);
    CUPIDORA_COUNTED(glDrawArrays);
    CUPIDORA_COUNTED(glDrawArraysInstanced);
    CUPIDORA_COUNTED(glDrawElements);
    CUPIDORA_COUNTED(glDrawElementsInstanced);
    CUPIDORA_COUNTED(glEnable);
    CUPIDORA_COUNTED(glEnableVertexAttribArray);
    CUPIDORA_COUNTED(glFenceSync);
    CUPIDORA_COUNTED(glFinish);
    CUPIDORA_COUNTED(glFlush);
    CUPIDORA_COUNTED(glGenBuffers);
    CUPIDORA_COUNTED(glGenTextures);
    CUPIDORA_COUNTED(glGenVertexArrays);
    CUPIDORA_COUNTED(glGenerateMipmap);
    CUPIDORA_COUNTED(glGetIntegerv);
    CUPIDORA_COUNTED(glGetProgramiv);
    CUPIDORA_COUNTED(glGetShaderiv);
    CUPIDORA_COUNTED(glGetString);
    CUPIDORA_COUNTED(glGetUniformBlockIndex);
    CUPIDORA_COUNTED(glGetUniformLocation);
    CUPIDORA_COUNTED(glLinkProgram);
    CUPIDORA_COUNTED(glPixelStorei);
    CUPIDORA_COUNTED(glReadPixels);
    CUPIDORA_COUNTED(glScissor);
    CUPIDORA_COUNTED(glShaderSource);
    CUPIDORA_COUNTED(glTexImage2D);
    CUPIDORA_COUNTED(glTexImage3D);
    CUPIDORA_COUNTED(glTexParameteri);
    CUPIDORA_COUNTED(glTexSubImage2D);
    CUPIDORA_COUNTED(glTexSubImage3D);
    CUPIDORA_COUNTED(glUniform1f);
    CUPIDORA_COUNTED(glUniform1i);
    CUPIDORA_COUNTED(glUniform3f);
    CUPIDORA_COUNTED(glUniform4f);
    CUPIDORA_COUNTED(glUniformBlockBinding);
    CUPIDORA_COUNTED(glUniformMatrix4fv);
    CUPIDORA_COUNTED(glUseProgram);
    CUPIDORA_COUNTED(glVertexAttribDivisor);
    CUPIDORA_COUNTED(glVertexAttribPointer);
    CUPIDORA_COUNTED(glViewport);
}

#undef CUPIDORA_COUNTED

}  // namespace

GlCallCounter::GlCallCounter() {
    // Registration comes first because Install looks its function up by the name stored in the
    // slot.
    RegisterAll();
    Reset();
    for (size_t i = 0; i < g_slotCount; ++i) g_slots[i].install();
}

GlCallCounter::~GlCallCounter() {
    for (size_t i = 0; i < g_slotCount; ++i) g_slots[i].restore();
}

void GlCallCounter::Reset() {
    for (size_t i = 0; i < g_slotCount; ++i) g_slots[i].count = 0;
    g_drawn = false;
    g_uploadsAfterDraw = 0;
}

int64_t GlCallCounter::uploadsAfterFirstDraw() const { return g_uploadsAfterDraw; }

int64_t GlCallCounter::calls() const {
    int64_t total = 0;
    for (size_t i = 0; i < g_slotCount; ++i) total += g_slots[i].count;
    return total;
}

int64_t GlCallCounter::calls(const std::string& name) const {
    for (size_t i = 0; i < g_slotCount; ++i) {
        if (name == g_slots[i].name) return g_slots[i].count;
    }
    return 0;
}

// Adds up the four draw functions in RegisterAll by name. Another draw function added there would
// set g_drawn through its prefix, but must be added here to be part of this sum.
int64_t GlCallCounter::draws() const {
    return calls("glDrawArrays") + calls("glDrawArraysInstanced") + calls("glDrawElements") +
           calls("glDrawElementsInstanced");
}

std::string GlCallCounter::Summary() const {
    std::vector<std::pair<int64_t, const char*>> rows;
    for (size_t i = 0; i < g_slotCount; ++i) {
        if (g_slots[i].count > 0) rows.emplace_back(g_slots[i].count.load(), g_slots[i].name);
    }
    // Functions with equal counts come in no particular order.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string text;
    for (const auto& [count, name] : rows) text += std::string(name) + " " + std::to_string(count) + "\n";
    return text;
}

}  // namespace TestSupport
