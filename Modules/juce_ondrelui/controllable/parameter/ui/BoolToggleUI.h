#pragma once

namespace juce
{

/** The toggle of a bool parameter, drawn with two pictures (built-in ones
    that follow the editable state, or given ones). A press flips the value
    on every selected object as one undo step; with Alt, or in momentary
    mode, the value flips back on release and nothing is recorded. */
class BoolToggleUI : public ParameterUI
{
public:
    BoolToggleUI (Array<BoolParameter*> parameters, Image onImage = {}, Image offImage = {});
    ~BoolToggleUI() override;

    Image offImage, onImage;
    bool useCustomImages = false;
    bool momentaryMode = false;

    void setImages (Image on, Image off);

    void paint (Graphics& g) override;
    void mouseDownInternal (const MouseEvent& e) override;
    void mouseUpInternal (const MouseEvent& e) override;
    void refreshStateInternal() override;
    void valueChanged (const var&) override        { requestRepaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE (BoolToggleUI)
};

} // namespace juce

