#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** The warning icon beside the name of an object whose warnings are shown
    where it is edited: visible only while the object has a warning, with all
    its warnings as the tooltip. */
class WarningTargetUI : public Component,
                        public SettableTooltipClient,
                        public WarningTarget::AsyncWarningListener
{
public:
    explicit WarningTargetUI (WarningTarget* target);
    ~WarningTargetUI() override;

    /** Makes an indicator for the target and adds it, hidden, to owner, which
        keeps it until owner itself goes. The views that place it beside a name
        find it again with findIn. */
    static WarningTargetUI* addTo (Component& owner, WarningTarget* target);
    /** The indicator addTo gave owner, or null. */
    static WarningTargetUI* findIn (const Component& owner);

    /** Text, visibility and tooltip from the target's warnings now. */
    void updateFromTarget();

    void newMessage (const WarningTarget::WarningTargetEvent& e) override;
    void paint (Graphics& g) override;
    /** The owner makes room for the icon, or takes it back. */
    void visibilityChanged() override;

    static constexpr int iconSize = 24;

    WeakReference<WarningTarget> target;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningTargetUI)
};

} // namespace juce
