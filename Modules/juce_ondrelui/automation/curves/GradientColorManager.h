#pragma once

namespace juce
{

/** A colour gradient: colour keys in time order, read at a position. The
    value model of a colour parameter's animation.

    Any thread may read colours (the editor's drawing thread, scripts) while
    the message thread edits keys: every walk over the keys holds the key
    list's lock. */
class GradientColorManager : public BaseManager<GradientColor>
{
public:
    GradientColorManager (float length = 1.0f, bool addDefaultColors = true);
    ~GradientColorManager() override;

    /** Red, green, blue and alpha, each 0 to 1. */
    using ColorValue = std::array<float, 4>;

    static constexpr ColorValue noKeysColor { 0.0f, 0.0f, 0.0f, 0.0f };
    static constexpr ColorValue errorColor { 128.0f / 255.0f, 0.0f, 128.0f / 255.0f, 1.0f };

    FloatParameter* position;
    FloatParameter* length;
    ColorParameter* currentColor;

    /** While false every key's "Time" is kept within 0..Length. */
    bool allowKeysOutside = true;

    class GradientColorManagerListener
    {
    public:
        virtual ~GradientColorManagerListener() = default;
        virtual void gradientUpdated() = 0;
    };

    void addGradientListener (GradientColorManagerListener* l)       { gradientListeners.add (l); }
    void removeGradientListener (GradientColorManagerListener* l)    { gradientListeners.remove (l); }

    //==============================================================================
    ColorValue getColorForPosition (float position);
    /** The key exactly at the position (the first of several), else with
        closestBefore the last key before it; null otherwise. */
    GradientColor* getKeyForPosition (float position, bool closestBefore = false);
    Array<GradientColor*> getKeysBetween (float start, float end);

    /** Recolours the key exactly at that time, or adds one there. */
    GradientColor* addColorAt (float time, Colour colour);

    void updateCurrentColor();
    void setLength (float newLength, bool stretch = false, bool stickToEnd = false);
    void updateKeyRanges();

    static ColorValue toColorValue (const var& v);
    static ColorValue blend (const ColorValue& a, const ColorValue& b, float t);

    //==============================================================================
    void loadJSONDataInternal (var data) override;
    void onOwnParameterChanged (Parameter* p) override;
    void onDescendantControllableChanged (ControllableContainer* cc, Controllable* c) override;
    Array<GradientColor*> pasteItemsFromClipboard (bool showWarning = true) override;
    void reorderItems() override;
    void onItemAdded (GradientColor* key, var data) override;
    void onItemRemoved (GradientColor* key) override;
    GradientColor* createItem() override;

private:
    Array<GradientColor*> getKeys();
    GradientColor* addColorAt (float time, Colour colour, bool addToUndo);

    SafeListenerList<GradientColorManagerListener> gradientListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GradientColorManager)
};

} // namespace juce
