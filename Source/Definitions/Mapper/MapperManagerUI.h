/*
 * Declares the mapper list panel on top of the generic manager UI, with a static function that
 * makes one from its content name and leaves the new object to the caller.
 */
#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>
#include "Mapper.h"

/** The "Mappers" panel: the project's mappers as a list. */
class MapperManagerUI : public juce::BaseManagerShapeShifterUI<juce::BaseManager<Mapper>, Mapper, juce::BaseItemUI<Mapper>>
{
public:
    explicit MapperManagerUI (const juce::String& contentName);
    ~MapperManagerUI() override;

    static MapperManagerUI* create (const juce::String& contentName)     { return new MapperManagerUI (contentName); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MapperManagerUI)
};
