/*
 * Keeps the fingers now down in a short list, searched by device and finger together because two
 * touch devices may report the same finger id.
 */
#include "platform/sdl/SdlFingerMap.h"

#include <algorithm>

namespace Platform {

int32_t SdlFingerMap::Press(int64_t device, int64_t finger) {
    if (const int32_t known = Find(device, finger); known >= 0) return known;
    // Tries ids from 0 up until no held finger has it: with 0 and 2 held, the new finger gets 1.
    int32_t id = 0;
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [id](const Entry& e) { return e.id == id; })) ++id;
    m_fingers.push_back({device, finger, id});
    return id;
}

int32_t SdlFingerMap::Find(int64_t device, int64_t finger) const {
    for (const Entry& e : m_fingers) {
        if (e.device == device && e.finger == finger) return e.id;
    }
    return -1;
}

int32_t SdlFingerMap::Release(int64_t device, int64_t finger) {
    for (auto it = m_fingers.begin(); it != m_fingers.end(); ++it) {
        if (it->device == device && it->finger == finger) {
            const int32_t id = it->id;
            m_fingers.erase(it);
            return id;
        }
    }
    return -1;
}

}  // namespace Platform
