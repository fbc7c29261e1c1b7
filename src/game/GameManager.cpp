/*
 * Steps one play through its sequence, one step per frame, from loading the cast to the timeout.
 * Start and Load pass by themselves; Ready waits for a write from outside, and Game ends either by
 * the clock or by a move to Check. Check hands over to a routine that runs across frames and sets
 * the final sequence itself. The clock counts down in Game alone, so its value stands still during
 * the check and is what gets reported at the end.
 */
#include "game/GameManager.h"

#include "game/CharacterManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "services/FadeManager.h"

#include <cmath>
#include <cstdio>

namespace Cupidora {

void GameManager::Awake() { m_instance = this; }

// Filled before the first Update, so the label reads 00:40 while the cast is still loading.
void GameManager::Start() { m_time = TIME_LIMIT; }

void GameManager::MoveSequence(Sequence sequence) { m_currentSequence = sequence; }

const char* GameManager::SequenceName(Sequence sequence) {
    switch (sequence) {
        case Sequence::Start:
            return "Start";
        case Sequence::Load:
            return "Load";
        case Sequence::Ready:
            return "Ready";
        case Sequence::Game:
            return "Game";
        case Sequence::Check:
            return "Check";
        case Sequence::Result:
            return "Result";
        case Sequence::Timeout:
            return "Timeout";
    }
    return "Unknown";
}

// Tracing runs on both sides of the step: the first call catches changes made by others since the
// last frame, the second those made by the step itself. Between the two, a change that is
// overwritten leaves no trace.
void GameManager::Update() {
    // Other components write the sequence directly; the change is traced where this step sees it.
    TraceSequenceChange();
    switch (m_currentSequence) {
        case Sequence::Start:
            UpdateStart();
            break;
        case Sequence::Load:
            UpdateLoad();
            break;
        case Sequence::Ready:
            UpdateReady();
            break;
        case Sequence::Game:
            UpdateGame();
            break;
        case Sequence::Check:
            UpdateCheck();
            break;
        case Sequence::Result:
            UpdateResult();
            break;
        case Sequence::Timeout:
            UpdateTimeout();
            break;
    }
    TraceSequenceChange();
    WriteTimeText();
}

// The traced value starts empty, so the very first sequence is emitted as well.
void GameManager::TraceSequenceChange() {
    if (m_tracedSequence == m_currentSequence) return;
    m_tracedSequence = m_currentSequence;
    Platform::Trace::Emit("sequence", {{"name", SequenceName(m_currentSequence)}});
}

// Rounds down: 39.5 seconds shows 00:39, and 00:00 appears as soon as less than one second is
// left.
void GameManager::WriteTimeText() {
    Platform::TextLabel* label = m_timeText.get();
    if (label == nullptr) return;
    const auto minutes = static_cast<int32_t>(std::floor(m_time / 60.0f));
    const auto seconds = static_cast<int32_t>(std::floor(std::fmod(m_time, 60.0f)));
    // "{0:00}:{1:00}", formatted in place: the clock is written every frame.
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d", minutes, seconds);
    // The label is written only when the text differs, about once per second instead of every
    // frame.
    if (label->text() != text) label->text(text);
}

void GameManager::UpdateStart() { m_currentSequence = Sequence::Load; }

// Runs for a single frame, since it moves on to Ready itself. A missing roster or podium is logged
// and the play still goes on.
void GameManager::UpdateLoad() {
    if (CharacterManager* roster = CharacterManager::Instance()) {
        roster->InitCharacter();
    } else {
        Platform::Log::Error("GameManager: no character roster in the scene");
    }
    if (StageTable* left = stageTableFemale()) {
        left->transform().localPosition({-0.25f, -2.07f, 3.54f});
    } else {
        Platform::Log::Error("GameManager: no left podium");
    }
    if (StageTable* right = stageTableMale()) {
        right->transform().localPosition({0.616f, -2.07f, 3.54f});
    } else {
        Platform::Log::Error("GameManager: no right podium");
    }
    Platform::Analytics::GameStarted(std::nullopt);
    m_currentSequence = Sequence::Ready;
    StartRoutine(CoReady());
}

// Refills both clocks, then lets one frame pass before the ready window opens and the screen fades
// in over half a second.
Platform::Routine GameManager::CoReady() {
    m_hobbyChangeTIme = HOBBY_CHANGE_TIME;
    m_time = TIME_LIMIT;
    if (Platform::TextLabel* label = m_timeText.get()) label->gameObject().SetActive(true);
    co_await Platform::NextFrame();
    OpenWindow(m_readyCanvas);
    if (BaseSystem::FadeManager* fader = BaseSystem::FadeManager::instance()) fader->FadeIn(0.5f);
}

void GameManager::OpenWindow(const std::string& templateName) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr) return;
    if (engine->Instantiate(templateName, nullptr) == nullptr)
        Platform::Log::Error("GameManager: no window template \"" + templateName + "\"");
}

// Empty because nothing here leaves Ready; the sequence has to be moved from outside.
void GameManager::UpdateReady() {}

void GameManager::UpdateGame() {
    CharacterManager* roster = CharacterManager::Instance();
    // Tested before the countdown below, so the frame that reaches zero still shows 00:00 and the
    // timeout follows on the next one.
    if (m_time <= 0.0f) {
        if (roster != nullptr) roster->SetTimeOver();
        OpenWindow(m_timeoutCanvas);
        m_currentSequence = Sequence::Timeout;
        return;
    }
    if (m_hobbyChangeTIme <= 0.0f) {
        if (roster != nullptr) roster->ChangeHobbyIcon();
        // Added, not reset: a long frame is caught up one tick per frame.
        m_hobbyChangeTIme += HOBBY_CHANGE_TIME;
    }
    // Stops at zero, which keeps negative values out of the clock text.
    m_time = std::max(m_time - Platform::Time::deltaTime(), 0.0f);
    m_hobbyChangeTIme -= Platform::Time::deltaTime();
}

// The handle acts as a latch: the check starts on the first frame in Check and not again while the
// handle is set.
void GameManager::UpdateCheck() {
    if (!m_checkRoutine) m_checkRoutine = StartRoutine(CoCheck());
}

// The end states do nothing per frame; the window opened on the way here reloads the scene.
void GameManager::UpdateResult() {}

void GameManager::UpdateTimeout() {}

}  // namespace Cupidora
