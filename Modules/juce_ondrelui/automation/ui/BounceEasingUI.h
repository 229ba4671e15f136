#pragma once

#include "EasingUI.h"

namespace juce
{

/** The sampled bounce curve; its bends need a finer hit band than ten samples. */
class BounceEasingUI : public EasingUI
{
public:
    explicit BounceEasingUI (Easing* e) : EasingUI (e) {}

    void resized() override
    {
        hitPathPrecision = getWidth() / 4;
        EasingUI::resized();
    }

private:
    JUCE_DECLARE_NON_COPYABLE (BounceEasingUI)
};

} // namespace juce
