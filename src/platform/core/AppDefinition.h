#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class InputSource;
class SceneObject;
struct EngineOptions;

// What an application hands the engine at boot: its start-up hooks, scenes and object templates.
struct AppDefinition {
    using SceneBuilder = std::function<void()>;
    using TemplateBuilder = std::function<void(SceneObject& root)>;
    // Makes the player the options' autoplay names (they were checked on the command line);
    // nullptr, with the reason logged, stops the boot.
    using AutoplayFactory = std::function<std::unique_ptr<InputSource>(const EngineOptions& options)>;

    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    struct TemplateEntry {
        std::string name;
        TemplateBuilder build;
    };

    std::string firstScene;
    // Run once per boot, in order, before the first scene loads.
    std::vector<std::function<void()>> startupHooks;
    // Run at teardown after every object is gone, so the next boot starts as a new process would.
    std::vector<std::function<void()>> resetHooks;
    std::vector<SceneEntry> scenes;
    std::vector<TemplateEntry> templates;
    // Empty when the application has no autoplay.
    AutoplayFactory autoplay;

    [[nodiscard]] const SceneEntry* FindScene(const std::string& name) const {
        for (const auto& s : scenes) {
            if (s.name == name) return &s;
        }
        return nullptr;
    }
    [[nodiscard]] const TemplateEntry* FindTemplate(const std::string& name) const {
        for (const auto& t : templates) {
            if (t.name == name) return &t;
        }
        return nullptr;
    }
};

}  // namespace Platform
