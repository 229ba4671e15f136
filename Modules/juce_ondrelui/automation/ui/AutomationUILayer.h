#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

class AutomationUI;

/** A transparent drawing layer of the automation timeline: it takes no clicks
    and paints through its owner, which draws what its layer id stands for. */
class AutomationUILayer : public Component
{
public:
    enum LayerId { overlay = 0, background = 1, cursor = 2 };

    AutomationUILayer (AutomationUI& owner, int id);

    AutomationUI& automationUI;
    const int layerId;

    void paint (Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE (AutomationUILayer)
};

} // namespace juce
