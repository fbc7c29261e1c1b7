#pragma once

#include "platform/core/AppDefinition.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Backend.h"
#include "platform/core/EngineOptions.h"
#include "platform/core/Handle.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSource.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Component;
class InputRecorder;
class Scene;
class Transform;
class SceneObject;

// Components the engine keeps track of by kind, so that a ray cast or a render pass need not
// walk the whole tree.
enum class ComponentKind : int32_t { Camera = 0, Collider, Canvas, Graphic, Renderer, Count };

// One running engine: the scenes, the frame loop and everything a boot owns. Exactly one exists
// at a time; tests boot one after another in the same process.
class Engine {
public:
    Engine(AppDefinition app, EngineOptions options, std::unique_ptr<Backend> backend);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Tears everything down: every object, pinned ones too, then the application's reset hooks.
    ~Engine();

    [[nodiscard]] static Engine* Current() { return s_current; }

    // Opens the backend, runs the start-up hooks and loads the first scene. False when the boot
    // cannot go on (the reason is logged).
    bool Boot();
    // One whole frame in the fixed order.
    void Step();
    // Steps until a quit: the backend's, `--frames`, `--seconds`, SIGINT, SIGTERM or SIGHUP, or
    // RequestQuit. The exit status: 0, the status RequestQuit gave, or 1 when the trace could not be
    // written.
    int Run();
    // Ends the run after the current frame; quit notifications run first. A status other than
    // 0 stays, whatever later requests say.
    void RequestQuit(int exitStatus = 0) {
        m_quitRequested = true;
        SetExitStatus(exitStatus);
    }
    // The status the run will end with, without ending it (a screenshot that could not be
    // written: the run goes on, but its end is not a normal one). A status other than 0 stays.
    void SetExitStatus(int exitStatus) {
        if (m_exitStatus == 0) m_exitStatus = exitStatus;
    }
    // Ends the run now, between frames, as a quit ends it after a frame: for a host that will get
    // no further frame (a page going away).
    void QuitNow();
    [[nodiscard]] bool quitRequested() const { return m_quitRequested; }
    // Whether the run ends after the frame now going on: a quit asked for, or the end the options set.
    [[nodiscard]] bool endsAfterThisFrame() const { return m_quitRequested || ReachedEnd(); }
    [[nodiscard]] int exitStatus() const { return m_exitStatus; }
    [[nodiscard]] bool finished() const { return m_finished; }

    [[nodiscard]] const EngineOptions& options() const { return m_options; }
    [[nodiscard]] const AppDefinition& app() const { return m_app; }
    [[nodiscard]] Backend& backend() { return *m_backend; }
    // The backend's audio device, or nullptr.
    [[nodiscard]] AudioDevice* audio() { return m_backend ? m_backend->audio() : nullptr; }
    [[nodiscard]] RoutineScheduler& routines() { return m_routines; }
    [[nodiscard]] const RoutineScheduler& routines() const { return m_routines; }
    [[nodiscard]] Trace& trace() { return m_trace; }
    // Input made in the process (the autoplay), fed every frame after the backend's events. The
    // application's factory makes it at boot when the options ask for it.
    void SetInputSource(std::unique_ptr<InputSource> source) { m_inputSource = std::move(source); }
    [[nodiscard]] InputSource* inputSource() { return m_inputSource.get(); }

    // Scenes.
    [[nodiscard]] Scene& activeScene() { return *m_activeScene; }
    [[nodiscard]] Scene& pinnedScene() { return *m_pinnedScene; }
    // A number no other scene load in this process has had: caches built from a scene's contents
    // (the navigation mesh) tell a reload of the same scene, or a new boot, from the one they saw.
    [[nodiscard]] uint64_t activeSceneSerial() const { return m_activeSceneSerial; }
    // Takes effect at the end of the frame; nullptr (and an error) for an unknown scene.
    AsyncOperationPtr RequestSceneLoad(const std::string& name);
    // Loads at once, outside the frame loop (boot, tests).
    bool LoadSceneNow(const std::string& name);
    [[nodiscard]] bool HasScene(const std::string& name) const { return m_app.FindScene(name) != nullptr; }
    SceneObject* Instantiate(const std::string& templateName, Transform* parent);

    // Objects and components.
    SceneObject& CreateObject(std::string name, Transform* parent);
    void RequestDestroy(Object* target);
    void Pin(SceneObject& object);
    [[nodiscard]] std::vector<SceneObject*> AllRoots() const;

    // Grows whenever something may change what an object shows: an object's active flag, a
    // destroy, a renderer's material or property block, a material's textures. A component that
    // carries looks from object to object (PieceMirror) skips its work while it stands still.
    [[nodiscard]] uint64_t appearanceRevision() const { return m_appearanceRevision; }
    // Goes up with every component registered by kind.
    [[nodiscard]] uint64_t registrationRevision() const { return m_registrationRevision; }
    // Moves the running engine's appearance revision on; nothing when no engine is running.
    static void NoteAppearanceChange() {
        if (s_current != nullptr) ++s_current->m_appearanceRevision;
    }

    // Built-in component lists.
    void Register(ComponentKind kind, Component* component);
    [[nodiscard]] std::vector<Component*> Registered(ComponentKind kind);
    // The same into `live` (cleared first), for callers that keep the list from frame to frame.
    void CollectRegistered(ComponentKind kind, std::vector<Component*>& live);
    // The first live component of a kind, in registration order, that `accepts`; nullptr when none
    // does. It allocates nothing, so a per-frame look-up may use it.
    [[nodiscard]] Component* FindRegistered(ComponentKind kind, bool (*accepts)(const Component&)) const;
    // Entries a kind's list holds, dead ones not yet dropped included. Registering drops the dead
    // ones whenever the list has doubled since they were last dropped, so it stays within twice
    // the live components (and a small floor) whether anything collects the list or not.
    [[nodiscard]] size_t registeredEntries(ComponentKind kind) const {
        return m_registered[static_cast<int>(kind)].size();
    }

    // The frame steps the backend runs while it renders.
    void RunPostRenderStep();
    void RunGuiStep();

    // Notifications that a backend delivers. Without focus the game is paused: frames and real
    // time go on, but game time, frame times and sound stand still until focus returns.
    void NotifyFocus(bool hasFocus);

private:
    friend class SceneObject;

    struct StepList {
        uint32_t step = 0;
        std::vector<Handle<Component>> entries;
    };

    void OnComponentAttached(Component& component);
    void AwakeComponent(Component& component);
    void AwakeSubtree(SceneObject& object);
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();
    // Counts the frame and its real seconds, which it returns.
    double BeginFrameClock();
    void AdvanceGameClock(double real);
    void RunStartStep();
    void RunStep(StepList& list, void (Component::*step)());
    void RunDestroys();
    void ApplySceneLoad();
    void DestroyImmediate(SceneObject& object);
    void DestroyComponentImmediate(Component& component);
    // Every awoken, enabled component of both scenes, walked from a snapshot.
    void NotifyAwakeComponents(const std::function<void(Component&)>& notify);
    void NotifyQuit();
    // The end of the run: quit notifications, the last destroys, the trace's exit line.
    void Finish();
    void ResetPlatformState();
    [[nodiscard]] bool ReachedEnd() const;

    static inline Engine* s_current = nullptr;
    static inline uint64_t s_sceneSerials = 0;

    AppDefinition m_app;
    EngineOptions m_options;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<InputRecorder> m_recorder;  // open while the options ask for a recording
    std::unique_ptr<InputSource> m_inputSource;
    Trace m_trace;
    RoutineScheduler m_routines;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_pinnedScene;
    uint64_t m_activeSceneSerial = 0;
    uint64_t m_appearanceRevision = 1;
    uint64_t m_registrationRevision = 0;

    std::vector<Handle<Component>> m_pendingAwake;
    std::vector<Handle<Component>> m_pendingStart;
    std::vector<Handle<Component>> m_startWalk;  // the list RunStartStep walks, kept for its room
    struct AwakeBuffer {
        std::vector<Component*> found;
        std::vector<Handle<Component>> snapshot;
    };
    std::vector<std::unique_ptr<AwakeBuffer>> m_awakeBuffers;  // one per level of AwakeSubtree
    size_t m_awakeDepth = 0;
    StepList m_update;
    StepList m_lateUpdate;
    StepList m_gui;
    StepList m_postRender;
    std::vector<Handle<Component>> m_registered[static_cast<int>(ComponentKind::Count)];
    size_t m_registeredCompactAt[static_cast<int>(ComponentKind::Count)] = {};  // size that drops the dead
    std::vector<Handle<Object>> m_pendingDestroy;
    std::vector<Handle<Object>> m_destroyWalk;  // the list RunDestroys walks, kept for its room

    struct PendingLoad {
        std::string name;
        std::vector<AsyncOperationPtr> operations;
    };
    std::unique_ptr<PendingLoad> m_pendingLoad;

    int m_buildDepth = 0;
    bool m_booted = false;
    bool m_quitRequested = false;
    bool m_finished = false;
    int m_exitStatus = 0;
};

}  // namespace Platform
