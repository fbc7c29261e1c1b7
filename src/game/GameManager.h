#pragma once

#include "game/HeartMater.h"
#include "game/StageTable.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Cupidora {

// Drives one play of the game scene: its sequence, the 40-second clock and its text, the
// one-second balloon tick, the podiums, the gauge and the windows. A play is never restarted in
// place: the final window reloads the scene.
class GameManager final : public Platform::Component {
public:
    enum class Sequence : int32_t {
        Start = 0,
        Load = 1,
        Ready = 2,
        Game = 3,
        Check = 4,
        Result = 5,
        Timeout = 6,
        SEQUENCE_START = 0,
    };

    Sequence m_currentSequence = Sequence::Start;
    Platform::Handle<StageTable> m_stageTableFemale;
    Platform::Handle<StageTable> m_stageTableMale;
    // Seconds.
    static constexpr float TIME_LIMIT = 40.0f;
    float m_time = 0.0f;
    Platform::Handle<Platform::TextLabel> m_timeText;
    static constexpr float HOBBY_CHANGE_TIME = 1.0f;
    float m_hobbyChangeTIme = 0.0f;
    Platform::Handle<HeartMater> m_heartMater;
    // Window templates, by name.
    std::string m_readyCanvas;
    std::string m_timeoutCanvas;
    std::string m_gameclearCanvas;
    std::optional<Platform::RoutineHandle> m_checkRoutine;

    [[nodiscard]] static GameManager* Instance() { return m_instance.get(); }
    [[nodiscard]] StageTable* stageTableFemale() const { return m_stageTableFemale.get(); }
    [[nodiscard]] StageTable* stageTableMale() const { return m_stageTableMale.get(); }

    // Sets the sequence; any value is taken.
    void MoveSequence(Sequence sequence);
    [[nodiscard]] Sequence GetCurrentSequence() const { return m_currentSequence; }
    // Whether the play has reached its end, cleared or timed out.
    [[nodiscard]] bool IsOver() const {
        return m_currentSequence == Sequence::Result || m_currentSequence == Sequence::Timeout;
    }
    [[nodiscard]] static const char* SequenceName(Sequence sequence);

    void UpdateStart();
    void UpdateLoad();
    void UpdateReady();
    void UpdateGame();
    void UpdateCheck();
    void UpdateResult();
    void UpdateTimeout();

    Platform::Routine CoReady();
    // The match check, from the drop to the end of the play.
    Platform::Routine CoCheck();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void WriteTimeText();
    void TraceSequenceChange();
    void OpenWindow(const std::string& templateName);
    // The steps of the check.
    Platform::Routine CoTurn(Platform::SceneObject* heroineModel, Platform::SceneObject* suitorModel);
    Platform::Routine CoSlide(StageTable& right, float targetX);
    Platform::Routine CoGlide(StageTable& left, StageTable& right);
    Platform::Routine CoBlowAway(Platform::SceneObject& suitor);

    static inline Platform::Handle<GameManager> m_instance;
    std::optional<Sequence> m_tracedSequence;
};

}  // namespace Cupidora
