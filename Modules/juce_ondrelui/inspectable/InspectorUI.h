#pragma once

namespace juce
{

/** The "Inspector" panel: one Inspector filling the panel. */
class InspectorUI : public ShapeShifterContentComponent
{
public:
    explicit InspectorUI (const String& contentName, InspectableSelectionManager* selectionManager = nullptr);
    ~InspectorUI() override;

    std::unique_ptr<Inspector> inspector;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InspectorUI)
};

} // namespace juce
