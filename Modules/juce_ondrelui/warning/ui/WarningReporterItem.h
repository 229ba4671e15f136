#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace juce
{

/** Brings the source of a warning to the user: selects the object named to
    resolve it when there is one, else the target itself when it can be
    selected, and shows it in the inspector. */
void revealWarningSource (WarningTarget& target);

/** One row of the "Warnings" panel: the object's name, all its warning lines
    and a "Resolve" button. The texts are taken once, when the row is made:
    the reporter replaces the row when an object's only warning changes. */
class WarningReporterItem : public Component,
                            public Button::Listener
{
public:
    explicit WarningReporterItem (WeakReference<WarningTarget> target);
    ~WarningReporterItem() override;

    WeakReference<WarningTarget> target;
    Label itemLabel { "ItemLabel" };
    Label warningLabel { "WarningLabel" };
    TextButton resolveButton { "Resolve" };

    void resized() override;
    void buttonClicked (Button* b) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningReporterItem)
};

} // namespace juce
