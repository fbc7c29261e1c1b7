#pragma once

#include "platform/core/Object.h"

#include <cstdint>

namespace Platform {

// A weak reference to a scene object or component: it reads as null once the object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): handles read like pointers
    Handle(T* object) {        // NOLINT(google-explicit-constructor)
        if (object != nullptr) {
            m_slot = object->slot();
            m_spawnId = object->GetInstanceID();
        }
    }

    [[nodiscard]] T* get() const {
        // The table only ever holds what was stored from a T, so the downcast is exact.
        return static_cast<T*>(Object::Lookup(m_slot, m_spawnId));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return m_slot == o.m_slot && m_spawnId == o.m_spawnId; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        m_slot = 0;
        m_spawnId = 0;
    }

private:
    uint32_t m_slot = 0;
    uint64_t m_spawnId = 0;
};

}  // namespace Platform
