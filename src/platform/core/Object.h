#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Base of everything that lives in a scene: scene objects and components. Each one takes a slot in
// the process-wide object table and a spawn id that is never reused, which is what weak handles
// check; so a handle kept across a teardown and a new boot still reads as null.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    [[nodiscard]] const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }
    [[nodiscard]] uint64_t GetInstanceID() const { return m_spawnId; }
    [[nodiscard]] uint32_t slot() const { return m_slot; }

    // The object behind a slot while its spawn id still matches, else nullptr.
    [[nodiscard]] static Object* Lookup(uint32_t slot, uint64_t spawnId);
    // Objects alive in the whole process; the engine checks it is 0 after a teardown.
    [[nodiscard]] static size_t LiveCount();
    // Goes up with every object destroyed: while it stays the same, a pointer to an object that
    // was alive when it was read still points to that object.
    [[nodiscard]] static uint64_t destroyedCount() { return s_destroyedCount; }

protected:
    explicit Object(std::string name);
    virtual ~Object();

private:
    static inline uint64_t s_destroyedCount = 0;
    std::string m_name;
    uint32_t m_slot = 0;
    uint64_t m_spawnId = 0;
};

}  // namespace Platform
