#pragma once

namespace juce
{

/** What the enum widgets share: they follow the option list and their menu
    has "Set Options...", which edits the list in a small table. */
class EnumParameterUIBase : public ParameterUI,
                            public EnumParameter::AsyncEnumListener
{
public:
    explicit EnumParameterUIBase (Array<Parameter*> parameters);
    ~EnumParameterUIBase() override;

    Array<EnumParameter*> enumParams;
    EnumParameter* ep;

    enum EnumMenuIds { setOptionsId = 101 };

    /** Rebuilds the choices from the option list. */
    virtual void rebuildOptions() {}

    void addPopupMenuItems (PopupMenu* menu) override;
    void handleMenuChoice (int id) override;

    void newMessage (const EnumParameter::EnumParameterEvent&) override     { rebuildOptions(); }
    using ParameterUI::newMessage;

protected:
    /** False once the parameter is gone. */
    bool enumIsAlive() const    { return enumRef != nullptr && ep != nullptr; }

private:
    WeakReference<Parameter> enumRef;

    JUCE_DECLARE_NON_COPYABLE (EnumParameterUIBase)
};

} // namespace juce
