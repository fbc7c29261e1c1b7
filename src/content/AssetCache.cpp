#include "content/AssetCache.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <string>
#include <typeindex>

namespace Cupidora::Content {
namespace {

struct Entry {
    std::shared_ptr<void> asset;
    std::type_index type{typeid(void)};
    int32_t made = 0;
};

// Asked for on the frame's thread only, as scenes and templates are built. A maker may itself ask
// for other assets: entries stay put when others are added.
using Store = std::map<std::string, Entry, std::less<>>;

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

std::shared_ptr<void> AssetCache::Find(std::string_view key, const std::type_info& type,
                                       const std::function<std::shared_ptr<void>()>& make) {
    Store& store = TheStore();
    auto it = store.find(key);
    if (it == store.end()) it = store.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    if (entry.asset != nullptr) {
        if (entry.type == std::type_index(type)) return entry.asset;
        // Two makers under one key: the second gets its own asset, unshared, and the clash is told.
        Platform::Log::Error("AssetCache: \"" + std::string(key) + "\" already holds another kind of asset");
        return make();
    }
    std::shared_ptr<void> asset = make();
    ++entry.made;
    if (asset != nullptr) {
        entry.asset = asset;
        entry.type = std::type_index(type);
    }
    return asset;
}

std::string AssetCache::Key(std::string_view kind, std::string_view name,
                            std::initializer_list<float> values) {
    std::string key;
    key.append(kind).append("/").append(name);
    for (const float value : values) {
        // Nine significant digits tell every float apart.
        char text[32];
        std::snprintf(text, sizeof(text), "/%.9g", static_cast<double>(value));
        key += text;
    }
    return key;
}

int32_t AssetCache::MadeCount(std::string_view key) {
    const Store& store = TheStore();
    const auto it = store.find(key);
    return it == store.end() ? 0 : it->second.made;
}

}  // namespace Cupidora::Content
