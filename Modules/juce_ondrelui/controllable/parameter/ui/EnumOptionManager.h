#pragma once

namespace juce
{

/** The key and value table of an enum's options, shown by "Set Options...".
    Five blank rows follow the options; every committed edit rewrites the
    whole list from the rows that have both a key and a value. */
class EnumOptionManager : public Component,
                          public Label::Listener
{
public:
    explicit EnumOptionManager (EnumParameter* parameter);
    ~EnumOptionManager() override;

    class EnumOptionUI : public Component
    {
    public:
        EnumOptionUI (EnumParameter* parameter, int index);

        EnumParameter* ep;
        int index;
        Label keyLabel, valueLabel;

        void resized() override;

    private:
        JUCE_DECLARE_NON_COPYABLE (EnumOptionUI)
    };

    WeakReference<Parameter> ep;
    Viewport viewport;
    Component container;
    OwnedArray<EnumOptionUI> optionsUI;

    void paint (Graphics& g) override;
    void resized() override;
    void labelTextChanged (Label* l) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EnumOptionManager)
};

} // namespace juce
