#pragma once

namespace juce
{

/** An enum parameter as a row (or column) of radio buttons, one per option,
    sharing the width evenly with connected edges. */
class EnumParameterButtonBarUI : public EnumParameterUIBase,
                                 public Button::Listener
{
public:
    explicit EnumParameterButtonBarUI (Array<Parameter*> parameters);
    ~EnumParameterButtonBarUI() override;

    OwnedArray<TextButton> buttons;
    bool isVertical = false;

    void rebuildOptions() override;
    void resized() override;
    void refreshStateInternal() override;
    void valueChanged (const var&) override;
    void buttonClicked (Button* b) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EnumParameterButtonBarUI)
};

} // namespace juce
