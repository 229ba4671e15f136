#pragma once

namespace juce
{

/** The combo box of an enum parameter, rebuilt whenever its options change;
    a choice is one undo step on the selection, from the key shown before. */
class EnumParameterUI : public ParameterUI,
                        public EnumParameter::AsyncEnumListener,
                        public ComboBox::Listener
{
public:
    explicit EnumParameterUI (Array<Parameter*> parameters);
    ~EnumParameterUI() override;

    EnumParameter* ep;
    ComboBox cb;
    var lastKey;
    HashMap<int, String> idKeyMap;
    HashMap<String, int> keyIdMap;

    virtual void rebuildOptions();

    void resized() override;
    void refreshStateInternal() override;
    void valueChanged (const var&) override;
    void comboBoxChanged (ComboBox*) override;

    void newMessage (const EnumParameter::EnumParameterEvent&) override     { rebuildOptions(); }
    using ParameterUI::newMessage;

private:
    WeakReference<Parameter> enumRef;

    JUCE_DECLARE_NON_COPYABLE (EnumParameterUI)
};

} // namespace juce
