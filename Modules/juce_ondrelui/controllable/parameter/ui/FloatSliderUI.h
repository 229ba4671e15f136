#pragma once

namespace juce
{

/** The horizontal bar of a float parameter with its label and value written
    over it. A drag sets the value without undo and records one undoable step
    from the value at the press when it ends; Ctrl+click resets it. The bar
    repaints on the UI timer, only when its pixel position or text changed. */
class FloatSliderUI : public ParameterUI
{
public:
    explicit FloatSliderUI (Array<Parameter*> parameters);
    ~FloatSliderUI() override;

    enum Direction { HORIZONTAL, VERTICAL, ROTARY };

    Direction orientation = HORIZONTAL;
    bool setValueOnRelease = false;
    bool absoluteMode = false;
    int fixedDecimals = 3;
    String prefix, suffix;
    float scaleFactor = 1.0f;
    float initValue = 0.0f;
    float initNormalizedValue = 0.0f;
    int lastDrawPos = 0;
    String lastValueText;

    void mouseDrag (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void mouseDownInternal (const MouseEvent& e) override;
    void mouseUpInternal (const MouseEvent& e) override;
    void valueChanged (const var&) override;
    void rangeChanged (Parameter*) override        { requestRepaint(); }

    virtual void drawBG (Graphics& g);
    /** The ring from value start to value end, inset by `inset` pixels. */
    void drawRotary (Graphics& g, Colour colour, float start, float end, float inset);
    /** The angle of value v on the ring, in radians: `inset` degrees at the range minimum, 270 at its maximum. */
    float getAngleForValue (float v, float inset);
    virtual float getValueFromMouse();
    virtual float getValueFromPosition (const MouseEvent& e);
    virtual float getNormalizedValueFromPosition (Point<int> p);
    virtual int getDrawPos();
    virtual String getValueText();
    virtual void setParamNormalizedValueUndoable (float oldNormalized, float newNormalized);
    virtual void setParamNormalizedValue (float normalized);
    virtual float getParamNormalizedValue();

private:
    JUCE_DECLARE_NON_COPYABLE (FloatSliderUI)
};

} // namespace juce
