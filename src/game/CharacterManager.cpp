/*
 * Builds the cast of suitors and heroine and passes state changes on to it. InitCharacter either
 * registers actors already placed in the scene or destroys the previous cast and spawns a new one
 * from templates. Suitors must come before the heroine, because she is given the id of one of
 * them, drawn at random from m_maleList. The broadcast methods walk that same list and pass over
 * handles that no longer yield a suitor.
 */
#include "game/CharacterManager.h"

#include "game/CommonDefines.h"
#include "game/Female.h"
#include "game/GameManager.h"
#include "game/Male.h"
#include "game/StageTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"

#include <string>

namespace Cupidora {

using Platform::SceneObject;

namespace {

StageTable* LeftTable() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->stageTableFemale() : nullptr;
}

StageTable* RightTable() {
    GameManager* game = GameManager::Instance();
    return game != nullptr ? game->stageTableMale() : nullptr;
}

}  // namespace

void CharacterManager::Awake() {
    // Instance() returns whichever roster woke last, so actors that ask for it before this point
    // do not find this one.
    m_instance = this;
    RegisterAsRoster(*this);
}

void CharacterManager::InitCharacter() {
    if (m_demo) {
        SetMaleDemo();
        SetFemaleDemo();
    } else {
        DeleteAllCharacter();
        SetMale();
        SetFemale();
    }
    TraceCast();
}

void CharacterManager::Register(Male& male) {
    // The id is the list size before the suitor is added, so the first gets 0 and each id equals
    // its index. Adding him first would shift every id by one.
    male.MaleCrate(static_cast<int32_t>(m_maleList.size()));
    m_maleList.emplace_back(&male);
}

void CharacterManager::SetMale() {
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr) return;
    constexpr int32_t kSuitors = 12;
    for (int32_t i = 0; i < kSuitors; ++i) {
        // Two rows of six, the back one shifted by a unit so that it stands in the gaps of the
        // front one. Suitor 8 has row 1 and column 2, which gives x = 5 and z = 7; suitor 2 in
        // front of him stands at x = 4 and z = 5.
        const int32_t row = i / 6;
        const int32_t column = i % 6;
        SceneObject* copy = engine->Instantiate(m_maleTemplate, &transform());
        Male* male = copy != nullptr ? copy->GetComponent<Male>() : nullptr;
        if (male == nullptr) {
            Platform::Log::Error("CharacterManager: the suitor template \"" + m_maleTemplate +
                                 "\" gives no suitor");
            if (copy != nullptr) SceneObject::Destroy(copy);
            // Ends the spawning altogether; suitors registered so far stay in the cast.
            return;
        }
        copy->transform().localPosition(
            {static_cast<float>(2 * column + row), -4.5f, static_cast<float>(2 * row + 5)});
        // Seen from the camera, the back row's waists sit behind the front row's heads, where a
        // balloon beside them would be hidden: the back row keeps the template's balloon, which
        // floats over the head. The balloon lays itself out when it is first shown, after this.
        if (row > 0) {
            if (Balloon* balloon = male->m_balloon.get())
                balloon->m_linePositionEnum = Balloon::LinePositionEnum::Middle;
        }
        // Comes last, so MaleCrate runs on a suitor who already has his place and balloon setting.
        Register(*male);
    }
}

void CharacterManager::SetFemale() {
    Platform::Engine* engine = Platform::Engine::Current();
    StageTable* left = LeftTable();
    if (engine == nullptr || left == nullptr) {
        Platform::Log::Error("CharacterManager: no left podium for the heroine");
        return;
    }
    // She is spawned as a child of the left podium, so the position set below is relative to it.
    SceneObject* copy = engine->Instantiate(m_femaleTemplate, &left->transform());
    Female* female = copy != nullptr ? copy->GetComponent<Female>() : nullptr;
    if (female == nullptr) {
        Platform::Log::Error("CharacterManager: the heroine template \"" + m_femaleTemplate +
                             "\" gives no heroine");
        if (copy != nullptr) SceneObject::Destroy(copy);
        return;
    }
    copy->transform().localPosition({0.0f, 1.04f, 0.0f});
    // The draw is an index into m_maleList and so also a suitor's id. With an empty list there is
    // nothing to draw from, and her id is left as it was.
    if (!m_maleList.empty())
        female->SetMaleId(Platform::Random::Range(0, static_cast<int32_t>(m_maleList.size())));
    m_female = female;
    left->female(female);
}

void CharacterManager::SetMaleDemo() {
    for (const auto& handle : m_demoMales) {
        // A missing entry is logged and leaves no gap in the ids: of three entries with the middle
        // one missing, the outer two become 0 and 1.
        if (Male* male = handle.get()) {
            Register(*male);
        } else {
            Platform::Log::Error("CharacterManager: a demo suitor is missing");
        }
    }
}

void CharacterManager::SetFemaleDemo() {
    m_female = m_demoFemale;
    Female* female = m_female.get();
    if (female == nullptr) {
        Platform::Log::Error("CharacterManager: no demo heroine");
        return;
    }
    if (!m_maleList.empty())
        female->SetMaleId(Platform::Random::Range(0, static_cast<int32_t>(m_maleList.size())));
    if (StageTable* left = LeftTable()) left->female(female);
}

void CharacterManager::DeleteAllCharacter() {
    if (StageTable* left = LeftTable(); left != nullptr && left->female() != nullptr)
        SceneObject::Destroy(&left->female()->gameObject());
    if (StageTable* right = RightTable(); right != nullptr && right->male() != nullptr)
        SceneObject::Destroy(&right->male()->gameObject());
    for (auto it = m_maleList.rbegin(); it != m_maleList.rend(); ++it) {
        if (Male* male = it->get()) SceneObject::Destroy(&male->gameObject());
    }
    // Has to happen before SetMale, since Register numbers suitors by the list's size; with twelve
    // old entries left, the first new suitor would get id 12.
    m_maleList.clear();
}

void CharacterManager::SetReady() {
    for (const auto& m : m_maleList) {
        if (Male* male = m.get()) male->SetState(MaleStateEnum::Thinking);
    }
    if (Female* female = m_female.get()) female->SetState(FemaleStateEnum::Thinking);
}

// Sends suitors the same state as SetReady but leaves the heroine out.
void CharacterManager::ChangeHobbyIcon() {
    for (const auto& m : m_maleList) {
        if (Male* male = m.get()) male->SetState(MaleStateEnum::Thinking);
    }
}

void CharacterManager::SetCheck() {
    for (const auto& m : m_maleList) {
        if (Male* male = m.get()) male->SetState(MaleStateEnum::Check);
    }
    if (Female* female = m_female.get()) female->SetState(FemaleStateEnum::Check);
}

void CharacterManager::SetCray() {
    for (const auto& m : m_maleList) {
        Male* male = m.get();
        // CameraController::Pick puts a suitor on this layer and a successful drop leaves him
        // there, which is how the one on the podium is told from the crowd.
        if (male == nullptr || male->gameObject().layer() == CommonDefines::OBJ_LAYER_SELECTCHARA) continue;
        male->SetState(MaleStateEnum::Cray);
    }
}

void CharacterManager::SetTimeOver() {
    for (const auto& m : m_maleList) {
        // No layer test here, unlike SetCray: the suitor on the podium gets the state too.
        if (Male* male = m.get()) male->SetState(MaleStateEnum::Cray);
    }
    if (Female* female = m_female.get()) female->SetState(FemaleStateEnum::Cray);
}

// Writes the hobby lists as JSON text, one inner list per suitor in id order: {3, 1} and {5}
// become [[3,1],[5]]. A missing suitor still adds an empty list, so positions keep matching ids. A
// heroine id of -1 means there is none. The early return saves building the text when tracing is
// off.
void CharacterManager::TraceCast() const {
    Platform::Engine* engine = Platform::Engine::Current();
    if (engine == nullptr || !engine->trace().enabled()) return;
    std::string hobbies = "[";
    for (size_t i = 0; i < m_maleList.size(); ++i) {
        if (i > 0) hobbies += ',';
        hobbies += '[';
        if (const Male* male = m_maleList[i].get()) {
            const auto& list = male->hobbyList();
            for (size_t k = 0; k < list.size(); ++k) {
                if (k > 0) hobbies += ',';
                hobbies += std::to_string(list[k]);
            }
        }
        hobbies += ']';
    }
    hobbies += ']';
    const Female* female = m_female.get();
    Platform::Trace::Emit("cast", {{"heroine_male_id", female != nullptr ? female->maleId() : -1},
                                   {"hobbies", Platform::TraceJson{hobbies}}});
}

}  // namespace Cupidora
