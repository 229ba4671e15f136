#pragma once

namespace juce
{

/** A parameter as a status light: a circle or rounded square in the colour its
    colour-status map gives the value (the greatest key not above the value for
    numbers), optionally named; for a bool it is also a toggle, momentary with Alt. */
class ColorStatusUI : public ParameterUI
{
public:
    ColorStatusUI (Array<Parameter*> parameters, bool isCircle = true);
    ~ColorStatusUI() override = default;

    bool isCircle;
    bool momentaryMode = false;

    Colour getCurrentColor();

    void paint (Graphics& g) override;
    void mouseDownInternal (const MouseEvent& e) override;
    void mouseUpInternal (const MouseEvent& e) override;
    void valueChanged (const var&) override         { requestRepaint(); }

    /** The table that edits a parameter's colour-status map: the map is
        rewritten from the rows on every commit. */
    class ColorOptionManager : public Component,
                               public Label::Listener,
                               public ParameterListener
    {
    public:
        explicit ColorOptionManager (Parameter* parameter);
        ~ColorOptionManager() override;

        class ColorOptionUI : public Component,
                              public ChangeListener
        {
        public:
            ColorOptionUI (Parameter* parameter, var key);
            ~ColorOptionUI() override;

            WeakReference<Parameter> parameter;
            /** The key the row was made with, kept while its text is unchanged. */
            var key;
            Label label { "label" };
            ColorParameter colorParam { "Color", "Color for this key", Colours::black };
            std::unique_ptr<ColorParameterUI> colorUI;

            void resized() override;
            void changeListenerCallback (ChangeBroadcaster* source) override;

            /** The map key this row's text stands for. */
            var keyFromText() const;

        private:
            JUCE_DECLARE_NON_COPYABLE (ColorOptionUI)
        };

        WeakReference<Parameter> parameter;
        Viewport viewport { String() };
        Component container;
        OwnedArray<ColorOptionUI> optionsUI;

        void paint (Graphics& g) override;
        void resized() override;
        void labelTextChanged (Label*) override         { rewriteMap(); }
        void onParameterValueChanged (Parameter*) override  { rewriteMap(); }

        void rewriteMap();

    private:
        JUCE_DECLARE_NON_COPYABLE (ColorOptionManager)
    };

    /** The option table of p in a call-out pointing at target; the box owns it. */
    static void showColorOptions (Parameter* p, Component* target);

private:
    bool isBool();

    JUCE_DECLARE_NON_COPYABLE (ColorStatusUI)
};

} // namespace juce
