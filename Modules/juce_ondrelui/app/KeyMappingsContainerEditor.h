#pragma once

namespace juce
{

/** The inspector editor of the key mappings: the container's rows, then
    JUCE's key-mapping editor on the application's mapping set. */
class KeyMappingsContainerEditor : public GenericControllableContainerEditor
{
public:
    KeyMappingsContainerEditor (KeyMappingsContainer* container, bool isRoot);
    ~KeyMappingsContainerEditor() override;

    /** Null without a mapping set (no application). */
    std::unique_ptr<KeyMappingEditorComponent> mappingEditor;

    void placeChildEditors (Rectangle<int>& r) override;
    void setCollapsed (bool value, bool force = false, bool animate = true, bool doNotRebuild = false) override;

    static constexpr int minEditorHeight = 200;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyMappingsContainerEditor)
};

} // namespace juce
