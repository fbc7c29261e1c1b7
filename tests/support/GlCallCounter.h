#pragma once

#include <cstdint>
#include <string>

namespace TestSupport {

// Counts the OpenGL calls the program makes through libepoxy while it lives: it points epoxy's
// dispatch slots of the functions the renderer uses at counting wrappers around the current
// context's own entry points, and puts the slots back when it goes. Needs a current context
// (the off-screen backend's) for its whole life; one may exist at a time.
class GlCallCounter {
public:
    GlCallCounter();
    GlCallCounter(const GlCallCounter&) = delete;
    GlCallCounter& operator=(const GlCallCounter&) = delete;
    ~GlCallCounter();

    // Starts the counts again from zero.
    void Reset();
    // Every counted call since the last Reset.
    [[nodiscard]] int64_t calls() const;
    // Calls of one function, by its GL name ("glBufferData"); zero for one not counted.
    [[nodiscard]] int64_t calls(const std::string& name) const;
    // Draw calls: glDrawArrays, glDrawElements and their instanced forms.
    [[nodiscard]] int64_t draws() const;
    // Texture uploads (glTexImage2D/3D, glTexSubImage2D/3D) made after the first draw since the
    // last Reset: a software GL finishes the draws made from a texture before it takes an upload
    // into it, so such an upload can wait for the frame drawn so far.
    [[nodiscard]] int64_t uploadsAfterFirstDraw() const;
    // The functions called since the last Reset with their counts, most called first.
    [[nodiscard]] std::string Summary() const;
};

}  // namespace TestSupport
