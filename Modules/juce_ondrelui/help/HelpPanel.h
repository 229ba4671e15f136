#pragma once

#include <juce_ondrelui/help/HelpBox.h>

namespace juce
{

/** The "Help" panel: the help text of whatever the mouse is over. Its font
    follows "Help language" as it was when the panel was made. */
class HelpPanel : public ShapeShifterContentComponent,
                  public HelpBox::HelpListener
{
public:
    explicit HelpPanel (const String& name);
    ~HelpPanel() override;

    Label helpLabel { "HelpLabel" };

    void resized() override;
    void helpContentChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPanel)
};

} // namespace juce
