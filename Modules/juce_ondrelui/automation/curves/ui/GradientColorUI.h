#pragma once
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/ColorParameterUI.h>
#include <juce_ondrelui/manager/ui/BaseItemMinimalUI.h>

namespace juce
{

/** The handle of one gradient key: a 12 x 16 pointer whose tip marks the key's
    time, with a swatch that edits the key's colour. Ctrl-click cycles the
    interpolation; right-click offers it in a menu. The bar moves the key. */
class GradientColorUI : public BaseItemMinimalUI<GradientColor>
{
public:
    explicit GradientColorUI (GradientColor* key);
    ~GradientColorUI() override;

    std::unique_ptr<ColorParameterUI> colorUI;
    Path handlePath;

    Colour getFillColour();
    Colour getOutlineColour();

    /** "Interpolation" > "Linear" (1) / "None" (2), the current one ticked. */
    PopupMenu createInterpolationMenu();
    void handleInterpolationMenuResult (int result);
    /** The next "Interpolation" option, wrapping, as one undo step. */
    void cycleInterpolation();

    void mouseDown (const MouseEvent& e) override;
    void paint (Graphics& g) override;
    void resized() override;

    /** The key while it lives. */
    GradientColor* getKey() const   { return isItemAlive() ? item : nullptr; }

private:
    JUCE_DECLARE_NON_COPYABLE (GradientColorUI)
};

} // namespace juce
