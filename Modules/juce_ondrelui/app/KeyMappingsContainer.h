#pragma once

namespace juce
{

/** The "Key Mappings" child of the global settings: it stores the user's
    changes to the application's keyboard shortcuts as JUCE key-mapping XML
    (differences from the defaults only) and shows JUCE's key-mapping editor. */
class KeyMappingsContainer : public ControllableContainer
{
public:
    KeyMappingsContainer();
    ~KeyMappingsContainer() override;

    var getJSONData (bool includeNonOverriden = false) override;
    void loadJSONDataInternal (var data) override;
    /** The rows, then JUCE's key-mapping editor. */
    InspectableEditor* createEditor (bool isRoot, Array<Inspectable*> inspectables = {}) override;

    /** The mapping set being stored: the running application's, or the one
        given to useMappingSet (programs without an application object). */
    static KeyPressMappingSet* getMappingSet();
    static void useMappingSet (KeyPressMappingSet* set);

    /** The XML text of the mappings' differences from their defaults; empty
        without a mapping set. */
    static String createMappingsText (KeyPressMappingSet& set);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyMappingsContainer)
};

} // namespace juce
