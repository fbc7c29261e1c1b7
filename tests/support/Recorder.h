/*
 * A component that turns the engine's callbacks into lines of text, so a test can check their
 * order. Recorders given the same list interleave their entries in call order.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

namespace TestSupport {

// Appends every lifecycle step it receives to a shared list, as "<tag>:<Step>".
class Recorder : public Platform::Component {
public:
    // Not owned, and it must outlive the component, since OnDestroy still writes to it. Null
    // records nothing.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnPostRender() override { Note("OnPostRender"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus:true" : "Focus:false"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& step) {
        if (journal != nullptr) journal->push_back(label + ":" + step);
    }
};

}  // namespace TestSupport
