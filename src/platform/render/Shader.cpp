/*
 * Interns property names into process-wide integer ids and looks up the built-in shaders by name.
 * PropertyToID and PropertyName share one table, where a map goes from name to id and a deque from
 * id back to name. Find searches a separate fixed list.
 */
#include "platform/render/Shader.h"

#include "platform/core/Log.h"

#include <array>
#include <deque>
#include <map>

namespace Platform {
namespace {

// Never cleared: ids handed out once must keep their meaning for the whole process.
struct PropertyTable {
    std::map<std::string, int32_t, std::less<>> ids;
    std::deque<std::string> names;  // names[id - 1]; a deque keeps the views PropertyName hands out valid

    PropertyTable() {
        // The order matters: these two calls must yield 1 and 2, the values of kMainTex and
        // kColor.
        Intern("_MainTex");
        Intern("_Color");
    }
    int32_t Intern(std::string_view name) {
        if (auto it = ids.find(name); it != ids.end()) return it->second;
        names.emplace_back(name);
        // The size after the append is the id, so ids start at 1 and 0 stays free for the
        // empty-name error.
        const auto id = static_cast<int32_t>(names.size());
        ids.emplace(names.back(), id);
        return id;
    }
};

PropertyTable& Properties() {
    // Built on first use, so a static initializer elsewhere may already ask for an id.
    static PropertyTable table;
    return table;
}

}  // namespace

int32_t Shader::PropertyToID(std::string_view name) {
    if (name.empty()) {
        Log::Error("Shader.PropertyToID: the property name is empty");
        return 0;
    }
    return Properties().Intern(name);
}

std::string_view Shader::PropertyName(int32_t id) {
    const PropertyTable& table = Properties();
    if (id < 1 || static_cast<size_t>(id) > table.names.size()) {
        Log::Error("Shader.PropertyName: no property has the id " + std::to_string(id));
        return {};
    }
    return table.names[static_cast<size_t>(id - 1)];
}

const Shader* Shader::Find(std::string_view name) {
    static const std::array<Shader, 4> builtIns{{
        {"Cupidora/Lit", kGeometryQueue},
        {"Cupidora/Unlit", kGeometryQueue},
        {"Cupidora/Sprite", kTransparentQueue},
        {"UI/Default", kTransparentQueue},
    }};
    for (const Shader& shader : builtIns) {
        if (shader.name() == name) return &shader;
    }
    Log::Error("Shader.Find: no shader is named '" + std::string(name) + "'");
    return nullptr;
}

}  // namespace Platform
