#pragma once

namespace juce
{

/** The combo box of an enum parameter, rebuilt whenever its options change;
    a choice is one undo step on the selection, from the key shown before. */
class EnumParameterUI : public EnumParameterUIBase,
                        public ComboBox::Listener
{
public:
    explicit EnumParameterUI (Array<Parameter*> parameters);
    ~EnumParameterUI() override;

    ComboBox cb;
    var lastKey;
    HashMap<int, String> idKeyMap;
    HashMap<String, int> keyIdMap;

    void rebuildOptions() override;

    void resized() override;
    void refreshStateInternal() override;
    void valueChanged (const var&) override;
    void comboBoxChanged (ComboBox*) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EnumParameterUI)
};

} // namespace juce
