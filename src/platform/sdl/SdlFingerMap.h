#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// Turns the device's finger ids (large, arbitrary, per touch device) into the small ids game code
// expects: 0 for the first finger down, the lowest id not in use for each finger after it, so a
// finger lifted frees its number for the next one.
class SdlFingerMap {
public:
    // The id for a finger that just came down; a finger already down keeps its id.
    int32_t Press(int64_t device, int64_t finger);
    // The id of a finger that is down, or -1 when it is unknown (it came down before the window
    // had focus, or the device lost it).
    [[nodiscard]] int32_t Find(int64_t device, int64_t finger) const;
    // Frees the finger's id and returns it; -1 when it was not down.
    int32_t Release(int64_t device, int64_t finger);
    [[nodiscard]] size_t count() const { return m_fingers.size(); }
    void Clear() { m_fingers.clear(); }

private:
    struct Entry {
        int64_t device = 0;
        int64_t finger = 0;
        int32_t id = 0;
    };
    std::vector<Entry> m_fingers;
};

}  // namespace Platform
