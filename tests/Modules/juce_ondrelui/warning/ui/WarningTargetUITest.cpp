/*
 * Checks the warning icon on its own and inside the editors that host it. Alone, it follows its
 * target's warnings through visibility and tooltip, and it has to survive the target's death. In a
 * parameter row or a container header it exists if the object has showWarningInUI set, and the
 * label moves aside for as long as the icon shows. Editors are created through getEditor and
 * searched with findIn, which gives null where there is no icon.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/warning/ui/WarningTargetUI.h>
#include "helpers/WidgetCleanup.h"

using namespace juce;

TEST (WarningTargetUI, ShowsOnlyWhileTheTargetHasAWarningWithEveryLineAsTooltip)
{
    lumivar::test::WidgetCleanup cleanup;
    WarningTarget target;
    WarningTargetUI indicator (&target);
    EXPECT_FALSE (indicator.isVisible());
    EXPECT_EQ (indicator.getWidth(), 24);
    EXPECT_EQ (indicator.getHeight(), 24);

    target.setWarningText ("No fixture type", {}, false);
    EXPECT_TRUE (indicator.isVisible());
    EXPECT_EQ (indicator.getTooltip(), "No fixture type");

    target.setWarningText ("Port busy", "osc", false);
    // The tooltip follows at once and holds every warning, not just the latest one.
    EXPECT_EQ (indicator.getTooltip(), target.getWarningText ("*"));
    EXPECT_TRUE (indicator.getTooltip().contains ("[osc] Port busy"));

    target.clearWarningText ("*");
    EXPECT_FALSE (indicator.isVisible());
    EXPECT_EQ (indicator.getTooltip(), "");
}

TEST (WarningTargetUI, OutlivesItsTargetAndPaintsNothingThen)
{
    lumivar::test::WidgetCleanup cleanup;
    auto target = std::make_unique<WarningTarget>();
    // Set before the icon is made, so the icon must read the present state and not wait for a
    // change.
    target->setWarningText ("Broken", {}, false);
    WarningTargetUI indicator (target.get());
    ASSERT_TRUE (indicator.isVisible());

    // Paints onto a transparent image and looks at the centre pixel: any alpha there means that
    // something was drawn.
    const auto drawn = [&indicator]
    {
        Image image (Image::ARGB, 24, 24, true);
        Graphics g (image);
        indicator.paint (g);
        return image.getPixelAt (12, 12).getAlpha() > 0;
    };
    EXPECT_TRUE (drawn());

    // The target goes with its warning still set, so no clearing precedes the paint below; the
    // icon has to notice by itself that nothing is left to show.
    target.reset();
    EXPECT_FALSE (drawn());
}

TEST (WarningTargetUI, EditorRowMakesRoomForTheIconWhileItShows)
{
    lumivar::test::WidgetCleanup cleanup;
    FloatParameter level ("Level", "", 0.5, 0.0, 1.0);
    level.showWarningInUI = true;
    std::unique_ptr<ControllableEditor> editor (dynamic_cast<ControllableEditor*> (level.getEditor (false)));
    ASSERT_NE (editor, nullptr);
    editor->setSize (300, editor->getHeight());

    auto* indicator = WarningTargetUI::findIn (*editor);
    ASSERT_NE (indicator, nullptr);
    EXPECT_EQ (indicator->getParentComponent(), editor.get());
    EXPECT_FALSE (indicator->isVisible());
    // Measured while the icon is hidden, as the base for the shift and for the way back.
    const int labelXWithout = editor->label.getX();

    level.setWarningText ("Out of range", {}, false);
    // The icon is a square of at most 20, centred in the row's height: a row of 24 gives s = 20
    // and y = 2, a row of 16 gives s = 16 and y = 0. The label moves right by s plus a gap of 2.
    const int r = editor->getHeight(), s = jmin (r, 20);
    EXPECT_TRUE (indicator->isVisible());
    EXPECT_EQ (indicator->getBounds(), Rectangle<int> (0, (r - s) / 2, s, s));
    EXPECT_EQ (editor->label.getX(), labelXWithout + s + 2);

    level.clearWarningText();
    EXPECT_EQ (editor->label.getX(), labelXWithout);

    // The row keeps the icon as long as it lives, and takes it along.
    Component::SafePointer<Component> kept (indicator);
    editor.reset();
    EXPECT_EQ (kept.getComponent(), nullptr);
}

TEST (WarningTargetUI, OnlyObjectsThatAskForItGetAnIcon)
{
    lumivar::test::WidgetCleanup cleanup;
    // showWarningInUI is left at its default here, and no icon is made for either kind of editor.
    FloatParameter plain ("Plain", "", 0.5, 0.0, 1.0);
    std::unique_ptr<InspectableEditor> row (plain.getEditor (false));
    EXPECT_EQ (WarningTargetUI::findIn (*row), nullptr);

    ControllableContainer quiet ("Quiet");
    std::unique_ptr<InspectableEditor> quietBox (quiet.getEditor (true));
    EXPECT_EQ (WarningTargetUI::findIn (*quietBox), nullptr);
}

TEST (WarningTargetUI, ContainerHeaderPutsTheIconBeforeTheName)
{
    lumivar::test::WidgetCleanup cleanup;
    ControllableContainer fixture ("Fixture 1");
    fixture.showWarningInUI = true;
    std::unique_ptr<GenericControllableContainerEditor> editor (
        dynamic_cast<GenericControllableContainerEditor*> (fixture.getEditor (true)));
    ASSERT_NE (editor, nullptr);
    editor->setSize (300, 100);

    auto* indicator = WarningTargetUI::findIn (*editor);
    ASSERT_NE (indicator, nullptr);
    const int labelXWithout = editor->containerLabel.getX();

    fixture.setWarningText ("Fixture type missing", {}, false);
    ASSERT_TRUE (indicator->isVisible());
    // The header reserves a square of s and insets the icon by 2 on each side: with a header of 20
    // the icon is 16 by 16, and the label moves by 22.
    const int s = jmin (20, editor->headerHeight);
    EXPECT_EQ (indicator->getBounds(), Rectangle<int> (labelXWithout + 2, 2, s - 4, s - 4));
    EXPECT_EQ (editor->containerLabel.getX(), labelXWithout + s + 2);
    EXPECT_EQ (indicator->getTooltip(), "Fixture type missing");
}
