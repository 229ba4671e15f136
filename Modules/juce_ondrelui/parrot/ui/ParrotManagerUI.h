#pragma once

#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include <juce_ondrelui/parrot/ParrotManager.h>
#include <juce_ondrelui/parrot/ui/ParrotUI.h>

namespace juce
{

/** The panel "Parrots": the list of the project's value recorders. */
class ParrotManagerUI : public BaseManagerShapeShifterUI<ParrotManager, Parrot, ParrotUI>
{
public:
    ParrotManagerUI();
    ~ParrotManagerUI() override;

    /** The panel, named "Parrots" whatever it is asked for; null once the list is gone. */
    static ShapeShifterContent* create (const String& ignoredName);

    JUCE_DECLARE_NON_COPYABLE (ParrotManagerUI)
};

} // namespace juce
