/*
 * Keeps the table that turns a slot and a spawn id back into a live object: construction takes a
 * slot and a fresh id, destruction frees the slot for reuse, and Lookup compares the ids.
 */
#include "platform/core/Object.h"

#include <vector>

namespace Platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint64_t spawnId = 0;
};

struct ObjectTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    uint64_t nextSpawnId = 1;
    size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object(std::string name) : m_name(std::move(name)) {
    ObjectTable& t = Table();
    if (t.freeSlots.empty()) {
        m_slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
        // Room for every slot to be free at once, taken while the table grows anyway: a destroy
        // then never allocates.
        t.freeSlots.reserve(t.slots.capacity());
    } else {
        m_slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    m_spawnId = t.nextSpawnId++;
    t.slots[m_slot] = Slot{this, m_spawnId};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    t.slots[m_slot] = Slot{};
    t.freeSlots.push_back(m_slot);
    --t.live;
    ++s_destroyedCount;
}

Object* Object::Lookup(uint32_t slot, uint64_t spawnId) {
    const ObjectTable& t = Table();
    // Ids start at 1, so 0 marks an empty slot or an unset handle.
    if (spawnId == 0 || slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    // Say slot 3 held id 7 and now holds id 8: Lookup(3, 7) finds 8 and gives nullptr, not the
    // newcomer.
    return s.spawnId == spawnId ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace Platform
