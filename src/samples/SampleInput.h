#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Texture.h"
#include "samples/GLDrawTest.h"

#include <memory>
#include <string>

namespace BaseSample {

// Shows what the input manager sees: a marker under every finger that is down, the flick result,
// the pinch values and the newest sample of each finger record, and the last flick as a line.
class SampleInput final : public Platform::Component {
public:
    std::shared_ptr<Platform::Texture> m_touchImage;
    Platform::Handle<GLDrawTest> m_glDrawTest;

    // The text the sample shows this frame.
    [[nodiscard]] const std::string& text() const { return m_text; }

    void OnGUI() override;

private:
    // Reused every frame.
    std::string m_text;
};

}  // namespace BaseSample
