#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/controllable/parameter/ui/TargetParameterUI.h>

class Fixture;
class FixturePatch;

/** One row of the patch sheet: a patch of a fixture, or a fixture without
    patch. The fixture's first row shows its ID (read only), name and type;
    a patch row shows the interface, "Address" and "Enabled"; every row has
    the "..." menu. The widgets exist only while the row is in view (the
    sheet asks for them), so a show of thousands of fixtures keeps a
    screenful of widgets. Message thread. */
class PatchSheetLine : public juce::Component
{
public:
    PatchSheetLine (Fixture* fixture, FixturePatch* patch);
    ~PatchSheetLine() override;

    /** Null once deleted (the sheet rebuilds shortly after). */
    Fixture* getFixture() const;
    FixturePatch* getPatch() const;
    bool isPatchLine() const noexcept           { return patchLine; }
    /** The fixture's first row: the one with its ID, name and type. */
    bool isFirstLine() const noexcept           { return firstLine; }

    /** Makes the row's widgets (in view) or deletes them (out of view). */
    void setWidgetsShown (bool shown);
    bool hasWidgets() const noexcept            { return menuButton != nullptr; }

    juce::PopupMenu buildLineMenu();
    void showLineMenu();

    /** The fill of a hovered row: 32/255 grey brightened by 0.4. */
    static juce::Colour hoverColour();

    bool hovered = false;
    static constexpr int lineHeight = 20;

    std::unique_ptr<juce::IntParameterLabelUI> idUI;
    std::unique_ptr<juce::StringParameterUI> nameUI;
    std::unique_ptr<juce::TargetParameterUI> typeUI;
    std::unique_ptr<juce::TargetParameterUI> interfaceUI;
    std::unique_ptr<juce::IntParameterLabelUI> addressUI;
    std::unique_ptr<juce::BoolButtonToggleUI> enabledUI;
    std::unique_ptr<juce::TextButton> menuButton;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;


private:
    juce::WeakReference<juce::Inspectable> fixtureRef, patchRef;
    bool patchLine = false;
    bool firstLine = false;

    void createFixtureWidgets (Fixture& f);
    void createPatchWidgets (FixturePatch& p);
    void deleteWidgets();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatchSheetLine)
};
