#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Cupidora::Content {

// The generated assets every scene load would otherwise make again (meshes, texture pixels,
// synthesized sounds, animation controllers with their clips), made once per process and shared
// by every copy that uses them: content makes them deterministically, so the key that names what
// makes one (its kind, its name and the values it is made from) stands for the asset itself.
// Only assets nothing changes after making belong here; materials stay per copy.
class AssetCache {
public:
    AssetCache() = delete;

    // The asset kept under `key`, made by `make` on the first call for the key. An asset that could
    // not be made (nullptr) is not kept, so the next call tries again.
    template <class T, class Make>
    [[nodiscard]] static std::shared_ptr<T> Get(std::string_view key, const Make& make) {
        return std::static_pointer_cast<T>(
            Find(key, typeid(T), [&make]() -> std::shared_ptr<void> { return make(); }));
    }

    // A key from a kind, a name and the values the asset is made from, each written exactly.
    [[nodiscard]] static std::string Key(std::string_view kind, std::string_view name,
                                         std::initializer_list<float> values = {});

    // How many times the asset under `key` was made in this process (0: never asked for).
    [[nodiscard]] static int32_t MadeCount(std::string_view key);

private:
    static std::shared_ptr<void> Find(std::string_view key, const std::type_info& type,
                                      const std::function<std::shared_ptr<void>()>& make);
};

}  // namespace Cupidora::Content
