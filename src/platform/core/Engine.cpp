#include "platform/core/Engine.h"

#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Component.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/render/GL.h"
#include "platform/review/LocalReviewClient.h"
#include "platform/ui/Gui.h"
#include "platform/ui/PointerEvents.h"

#include <algorithm>
#include <random>

namespace Platform {
namespace {

constexpr const char* kPinnedSceneName = "DontDestroyOnLoad";
// Destroys a frame holds room for from the start.
constexpr size_t kDestroyRoom = 64;
// A registration list shorter than this is never compacted on registering.
constexpr size_t kMinRegisteredCompaction = 64;

template <class T>
void CompactDead(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& h) { return h.get() == nullptr; });
}

}  // namespace

void Application::Quit() {
    if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

Engine::Engine(AppDefinition app, EngineOptions options, std::unique_ptr<Backend> backend)
    : m_app(std::move(app)), m_options(std::move(options)), m_backend(std::move(backend)) {
    if (s_current != nullptr) {
        Log::Error("A second engine was made while one is running; the first one keeps running");
        return;
    }
    s_current = this;
    m_update.step = Component::kUpdateStep;
    m_lateUpdate.step = Component::kLateUpdateStep;
    m_gui.step = Component::kGuiStep;
    m_postRender.step = Component::kPostRenderStep;
    ResetPlatformState();
    Log::SetStderrLevel(m_options.logLevel);
    Log::SetSink(&m_trace);
    m_activeScene = std::make_unique<Scene>("");
    m_activeSceneSerial = ++s_sceneSerials;
    m_pinnedScene = std::make_unique<Scene>(kPinnedSceneName);
    // Room for a frame's destroys, so that the first ones of a scene allocate nothing either.
    m_pendingDestroy.reserve(kDestroyRoom);
    m_destroyWalk.reserve(kDestroyRoom);
}

Engine::~Engine() {
    if (s_current != this) return;
    m_inputSource.reset();
    // Everything goes, pinned objects too; OnDestroy still runs for each component.
    m_pendingLoad.reset();
    for (Scene* scene : {m_activeScene.get(), m_pinnedScene.get()}) {
        while (!scene->roots().empty()) DestroyImmediate(*scene->roots().back());
    }
    m_routines.Clear();
    if (m_booted && m_backend) m_backend->Shutdown(*this);
    m_backend.reset();
    // After the backend, whose renderer may still hold the GUI context while it shuts down.
    Gui::Shutdown();
    GL::Reset();  // its batches borrow materials that are gone now
    for (const auto& hook : m_app.resetHooks) hook();
    Files::ClearWriteFailure();
    Files::HoldPersists(false);
    Analytics::Reset();
    // What the pool kept of this engine's routines and components; the next boot starts afresh.
    BlockPool::ReleaseSpare();
    Log::SetSink(nullptr);
    Log::SetStderrLevel(LogLevel::Warning);
    m_recorder.reset();
    m_trace.Close();
    s_current = nullptr;
}

void Engine::ResetPlatformState() {
    Time::s = TimeState{};
    Random::InitState(m_options.seed.value_or(std::random_device{}()));
    Input::Reset();
    GL::Reset();
    PointerEvents::Reset();
    Resources::Reset();
    LocalReviewClient::ResetFromEnvironment();
    Screen::Reset();
    Screen::SetSize(m_options.screenWidth, m_options.screenHeight);
    Screen::SetDisplaySize(m_options.screenWidth, m_options.screenHeight);
    if (m_options.safeArea) Screen::SetSafeArea(*m_options.safeArea);
    if (m_options.dataDir.empty()) m_options.dataDir = Paths::DefaultDataDir();
    Application::Configure(
        m_options.platform, SystemLanguageFromName(m_options.language), m_options.dataDir,
        m_options.resourcesDir.empty() ? std::string(CUPIDORA_RESOURCES_DIR) : m_options.resourcesDir);
    Input::SetTouchSupported(Application::isMobilePlatform());
}

bool Engine::Boot() {
    if (s_current != this || m_booted) return false;
    if (!m_options.traceFile.empty() && !m_trace.Open(m_options.traceFile)) return false;
    if (!m_options.recordFile.empty()) {
        auto recorder = std::make_unique<InputRecorder>();
        std::string reason;
        if (!recorder->Open(m_options.recordFile, reason)) {
            Log::Error("Cannot write the input recording '" + m_options.recordFile + "': " + reason);
            return false;
        }
        m_recorder = std::move(recorder);
    }
    if (!m_options.autoplay.empty()) {
        if (!m_app.autoplay) {
            Log::Error("This application has no autoplay");
            return false;
        }
        // Before the backend starts, so that a window knows to leave the live devices alone.
        m_inputSource = m_app.autoplay(m_options);
        if (!m_inputSource) return false;
    }
    Paths::EnsureDir(m_options.dataDir);
    if (Application::systemLanguage() == SystemLanguage::Unknown && m_options.language != "Unknown") {
        Log::Warning("The device language '" + m_options.language +
                     "' is not one the engine knows; it reports Unknown");
    }
    if (!m_backend || !m_backend->Initialize(*this)) {
        Log::Error("The backend could not start");
        return false;
    }
    m_booted = true;
    for (const auto& hook : m_app.startupHooks) hook();
    const std::string first = m_options.scene.empty() ? m_app.firstScene : m_options.scene;
    if (!LoadSceneNow(first)) return false;
    return true;
}

// ---- objects and components -------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    SceneObject& ref = *object;
    if (parent != nullptr) {
        parent->AdoptChild(std::move(object));
    } else {
        m_activeScene->AdoptRoot(std::move(object));
    }
    return ref;
}

void Engine::OnComponentAttached(Component& component) {
    if (m_buildDepth > 0) {
        // Inside a scene or template build the editor values are set after AddComponent, so
        // Awake waits until the whole tree stands.
        m_pendingAwake.emplace_back(&component);
    } else if (component.gameObject().activeInHierarchy()) {
        AwakeComponent(component);
    }
}

void Engine::AwakeComponent(Component& component) {
    if (component.m_awoken || component.m_destroyRequested) return;
    component.m_awoken = true;
    m_pendingStart.emplace_back(&component);
    component.Awake();
}

void Engine::AwakeSubtree(SceneObject& object) {
    if (m_buildDepth > 0 || !object.activeInHierarchy()) return;
    // Awake may add components or children, or show another object and come back here; each level
    // walks a snapshot of what stands now, in buffers kept from one call to the next so that
    // showing and hiding pieces allocates nothing once they have grown.
    if (m_awakeDepth == m_awakeBuffers.size()) m_awakeBuffers.push_back(std::make_unique<AwakeBuffer>());
    AwakeBuffer& buffer = *m_awakeBuffers[m_awakeDepth++];
    buffer.found.clear();
    buffer.snapshot.clear();
    object.CollectInChildren<Component>(buffer.found, false);
    for (Component* c : buffer.found) {
        if (!c->m_awoken) buffer.snapshot.emplace_back(c);
    }
    for (auto& h : buffer.snapshot) {
        if (Component* c = h.get(); c != nullptr && c->gameObject().activeInHierarchy()) AwakeComponent(*c);
    }
    buffer.snapshot.clear();
    --m_awakeDepth;
}

void Engine::EndBuild() {
    if (--m_buildDepth > 0) return;
    std::vector<Handle<Component>> pending;
    pending.swap(m_pendingAwake);
    for (auto& h : pending) {
        if (Component* c = h.get(); c != nullptr && c->gameObject().activeInHierarchy()) AwakeComponent(*c);
    }
}

void Engine::RequestDestroy(Object* target) {
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        if (object->m_destroyRequested) return;
        object->m_destroyRequested = true;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->m_destroyRequested) return;
        component->m_destroyRequested = true;
    } else {
        return;
    }
    m_pendingDestroy.emplace_back(target);
}

void Engine::DestroyComponentImmediate(Component& component) {
    NoteAppearanceChange();
    if (component.m_awoken) component.OnDestroy();
    m_routines.StopAll(&component);
    SceneObject& owner = component.gameObject();
    std::erase_if(owner.m_components, [&](const auto& c) { return c.get() == &component; });
}

void Engine::DestroyImmediate(SceneObject& object) {
    NoteAppearanceChange();
    // OnDestroy runs for the whole subtree while it is still intact, children first.
    std::vector<Component*> components = object.GetComponentsInChildren<Component>(true);
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        Component* c = *it;
        c->m_destroyRequested = true;
        if (c->m_awoken) c->OnDestroy();
    }
    for (Component* c : components) m_routines.StopAll(c);
    // A finished run's exit line stays the trace's last: the teardown's destroys are not traced.
    if (!object.templateName().empty() && !m_finished) m_trace.Event("destroy", {{"name", object.name()}});
    Transform* parent = object.transform().parent();
    std::unique_ptr<SceneObject> owned =
        parent != nullptr ? parent->ReleaseChild(object) : object.scene()->ReleaseRoot(object);
    owned.reset();
}

void Engine::Pin(SceneObject& object) {
    SceneObject& root = object.transform().root().gameObject();
    Scene* home = root.scene();
    if (home == m_pinnedScene.get() || home == nullptr) return;
    m_pinnedScene->AdoptRoot(home->ReleaseRoot(root));
}

std::vector<SceneObject*> Engine::AllRoots() const {
    std::vector<SceneObject*> roots = m_activeScene->GetRootGameObjects();
    for (SceneObject* r : m_pinnedScene->GetRootGameObjects()) roots.push_back(r);
    return roots;
}

void Engine::Register(ComponentKind kind, Component* component) {
    const auto k = static_cast<int>(kind);
    auto& list = m_registered[k];
    // Not every kind's list is collected every frame (headless, nothing collects the renderers),
    // so the dead are dropped here too, amortized: a scene reload's worth of destroyed components
    // would otherwise stay listed for good.
    if (list.size() >= m_registeredCompactAt[k]) {
        CompactDead(list);
        m_registeredCompactAt[k] = std::max(kMinRegisteredCompaction, 2 * list.size());
    }
    list.emplace_back(component);
    ++m_registrationRevision;
}

Component* Engine::FindRegistered(ComponentKind kind, bool (*accepts)(const Component&)) const {
    for (const auto& h : m_registered[static_cast<int>(kind)]) {
        if (Component* c = h.get(); c != nullptr && !c->m_destroyRequested && accepts(*c)) return c;
    }
    return nullptr;
}

std::vector<Component*> Engine::Registered(ComponentKind kind) {
    std::vector<Component*> live;
    CollectRegistered(kind, live);
    return live;
}

void Engine::CollectRegistered(ComponentKind kind, std::vector<Component*>& live) {
    const auto k = static_cast<int>(kind);
    auto& list = m_registered[k];
    CompactDead(list);
    m_registeredCompactAt[k] = std::max(kMinRegisteredCompaction, 2 * list.size());
    live.clear();
    live.reserve(list.size());
    for (auto& h : list) {
        if (Component* c = h.get(); c != nullptr && !c->m_destroyRequested) live.push_back(c);
    }
}

// ---- scenes and templates ---------------------------------------------------------------------

AsyncOperationPtr Engine::RequestSceneLoad(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' does not exist");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    if (!m_pendingLoad) m_pendingLoad = std::make_unique<PendingLoad>();
    // The last request of a frame wins; every caller's operation completes with it.
    m_pendingLoad->name = name;
    m_pendingLoad->operations.push_back(op);
    return op;
}

bool Engine::LoadSceneNow(const std::string& name) {
    const AppDefinition::SceneEntry* entry = m_app.FindScene(name);
    if (entry == nullptr) {
        Log::Error("Scene '" + name + "' does not exist");
        return false;
    }
    while (!m_activeScene->roots().empty()) DestroyImmediate(*m_activeScene->roots().back());
    m_activeScene = std::make_unique<Scene>(name);
    m_activeSceneSerial = ++s_sceneSerials;
    Time::s.levelLoadTime = Time::s.time;
    BeginBuild();
    entry->build();
    EndBuild();
    m_trace.Event("scene", {{"name", name}});
    return true;
}

SceneObject* Engine::Instantiate(const std::string& templateName, Transform* parent) {
    const AppDefinition::TemplateEntry* entry = m_app.FindTemplate(templateName);
    if (entry == nullptr) {
        Log::Error("Object template '" + templateName + "' does not exist");
        return nullptr;
    }
    BeginBuild();
    SceneObject& root = CreateObject(templateName, parent);
    root.m_templateName = templateName;
    entry->build(root);
    EndBuild();
    m_trace.Event("instantiate", {{"template", templateName}});
    return &root;
}

void Engine::ApplySceneLoad() {
    if (!m_pendingLoad) return;
    std::unique_ptr<PendingLoad> load = std::move(m_pendingLoad);
    if (LoadSceneNow(load->name)) m_backend->SceneLoaded(*this);
    for (auto& op : load->operations) op->Complete();
}

// ---- the frame --------------------------------------------------------------------------------

double Engine::BeginFrameClock() {
    TimeState& t = Time::s;
    double real = m_backend->NextFrameSeconds(*this);
    if (real < 0.0) real = 0.0;
    ++t.frameCount;
    t.realtime += real;
    return real;
}

void Engine::AdvanceGameClock(double real) {
    TimeState& t = Time::s;
    if (!Application::isFocused()) {
        // Paused: the frame goes by in real time, but the game's clock, and everything that
        // counts frame times (routines' waits, fades, sounds' lengths), stands still.
        t.unscaledDeltaTime = 0.0f;
        t.deltaTime = 0.0f;
        return;
    }
    t.unscaledDeltaTime = static_cast<float>(real);
    double scaledSource = t.captureFramerate > 0 ? 1.0 / t.captureFramerate : real;
    scaledSource = std::min(scaledSource, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(scaledSource * t.timeScale);
    t.time += static_cast<double>(t.deltaTime);
    t.smoothDeltaTime =
        t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) t.fixedTime += t.fixedDeltaTime;
}

void Engine::RunStartStep() {
    if (m_pendingStart.empty()) return;
    // Start may make components that wait for the next frame; the two lists trade places so both
    // keep their room and a steady frame allocates nothing.
    std::vector<Handle<Component>>& pending = m_startWalk;
    pending.clear();
    pending.swap(m_pendingStart);
    for (auto& h : pending) {
        Component* c = h.get();
        if (c == nullptr || c->m_destroyRequested) continue;
        if (!c->isActiveAndEnabled()) {
            // Start waits until the component is first enabled and active.
            m_pendingStart.push_back(h);
            continue;
        }
        c->m_started = true;
        c->Start();
        m_update.entries.push_back(h);
        m_lateUpdate.entries.push_back(h);
        m_gui.entries.push_back(h);
        m_postRender.entries.push_back(h);
    }
    pending.clear();
}

void Engine::RunStep(StepList& list, void (Component::*step)()) {
    // Walk a snapshot by index: components added during the walk join next frame.
    const size_t count = list.entries.size();
    bool dropped = false;
    for (size_t i = 0; i < count; ++i) {
        Component* c = list.entries[i].get();
        if (c == nullptr || !c->HasStep(list.step)) {
            dropped = true;
            continue;
        }
        if (c->m_destroyRequested || !c->isActiveAndEnabled()) continue;
        (c->*step)();
        if (!c->HasStep(list.step)) dropped = true;
    }
    if (dropped) {
        std::erase_if(list.entries, [&](const Handle<Component>& h) {
            const Component* c = h.get();
            return c == nullptr || !c->HasStep(list.step);
        });
    }
}

void Engine::RunPostRenderStep() { RunStep(m_postRender, &Component::OnPostRender); }

void Engine::RunGuiStep() {
    Gui::BeginFrame();
    RunStep(m_gui, &Component::OnGUI);
    Gui::EndFrame();
}

void Engine::RunDestroys() {
    while (!m_pendingDestroy.empty()) {
        // The two lists trade places and both keep their room, so a frame's destroys allocate
        // nothing; what OnDestroy asks for lands in the emptied one and is walked next round.
        m_destroyWalk.swap(m_pendingDestroy);
        for (auto& h : m_destroyWalk) {
            Object* target = h.get();
            if (target == nullptr) continue;  // went with a parent destroyed before it
            if (auto* object = dynamic_cast<SceneObject*>(target)) {
                DestroyImmediate(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyComponentImmediate(*component);
            }
        }
        m_destroyWalk.clear();
    }
}

void Engine::NotifyAwakeComponents(const std::function<void(Component&)>& notify) {
    // A snapshot of both scenes: a notification may add or destroy objects.
    std::vector<Handle<Component>> all;
    for (SceneObject* root : AllRoots()) {
        for (Component* c : root->GetComponentsInChildren<Component>(false)) all.emplace_back(c);
    }
    for (auto& h : all) {
        if (Component* c = h.get(); c != nullptr && c->m_awoken && c->enabled()) notify(*c);
    }
}

void Engine::NotifyFocus(bool hasFocus) {
    // Sound stands still with game time while the app has no focus.
    if (hasFocus != Application::isFocused()) {
        if (AudioDevice* device = audio()) device->SetPaused(!hasFocus);
    }
    Application::SetFocused(hasFocus);
    NotifyAwakeComponents([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
    InputRecorder::Focus(hasFocus);
}

void Engine::NotifyQuit() {
    NotifyAwakeComponents([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::Step() {
    if (!m_booted || m_finished) return;
    const double real = BeginFrameClock();
    Input::BeginFrame();
    m_backend->PollEvents(*this);
    if (QuitSignal::pending()) m_quitRequested = true;
    // After the events, so that a focus change acts from the start of the frame that brought it.
    AdvanceGameClock(real);
    if (m_inputSource) m_inputSource->Feed(*this);
    PointerEvents::Dispatch();
    Resources::CompletePending();
    RunStartStep();
    RunStep(m_update, &Component::Update);
    m_routines.ResumeReady();
    RunStep(m_lateUpdate, &Component::LateUpdate);
    ++Time::s.renderedFrameCount;
    GL::ClearFrame();
    m_backend->Render(*this);
    RunDestroys();
    ApplySceneLoad();
    // A quit asked for (by a device, a signal, a script, the game or an autoplay) is input to
    // replay; an end that the options set comes again by itself.
    if (m_quitRequested) InputRecorder::Quit();
    InputRecorder::EndFrame();
    if (ReachedEnd() || m_trace.failed()) m_quitRequested = true;
    if (m_quitRequested) Finish();
}

void Engine::QuitNow() {
    if (!m_booted || m_finished) return;
    m_quitRequested = true;
    Finish();
}

void Engine::Finish() {
    NotifyQuit();
    RunDestroys();
    m_finished = true;
    m_trace.Event("exit", {{"frames", Time::frameCount()}});
}

bool Engine::ReachedEnd() const {
    if (m_options.frames && Time::frameCount() >= *m_options.frames) return true;
    if (m_options.seconds && Time::timeAsDouble() + 1e-6 >= *m_options.seconds) return true;
    return false;
}

int Engine::Run() {
    while (!m_finished) Step();
    // A trace that could not be written is a run whose record is lost: not a normal end.
    return m_trace.failed() ? 1 : m_exitStatus;
}

}  // namespace Platform
