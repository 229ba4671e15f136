#include "Source/LVEngineFixture.h"
#include "MainContentWindow.h"
#include "ListsMenuWindow.h"
#include "FrameworkCommands.h"
#include "UI/InputPanel.h"
#include "UI/InputPanelUI.h"
#include <juce_ondrelui/controllable/parameter/ui/ButtonPainting.h>
#include "UI/MainContentComponent.h"
#include "UserInputManager.h"
#include "Definitions/Encoders/EncodersMult.h"
#include "Definitions/Encoders/EncodersMultCmd.h"
#include "Definitions/Programmer/Programmer.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/Command/CommandValue.h"

using namespace juce;
using namespace lumivar::test;

namespace
{
    /** The main content showing "Input Panel" and "Encoders Overview" side by side. */
    struct InputPanelWorld : MainContentWindow<MainContentComponent>
    {
        InputPanelWorld()    { showSideBySide ({ "Input Panel", "Encoders Overview" }); }

        void clickOn (Component& c)
        {
            window.click (window.getLocalPoint (&c, c.getLocalBounds().getCentre()));
        }

        FrameworkCommands commands;
    };

    /** Whether a key's label fits its button whole: JUCE draws a text that
        has no room as "...", so the laid-out glyphs then differ from it. */
    bool inputPanelLabelShowsWhole (const String& text, float fontHeight, Rectangle<int> area, int maxLines)
    {
        GlyphArrangement glyphs;
        glyphs.addFittedText (Font (fontHeight), text, (float) area.getX(), (float) area.getY(),
                              (float) area.getWidth(), (float) area.getHeight(), Justification::centred, maxLines);
        String shown;
        for (auto& glyph : glyphs)
            if (! glyph.isWhitespace())
                shown << String::charToString (glyph.getCharacter());
        return shown == text.removeCharacters (" \n");
    }
}

// In the built-in layout, in a window that fills a common screen (full HD
// with its menu bar, 1680 x 1050, 1600 x 900), every key and toggle of the
// panel reads its label whole.
TEST_F (ConsoleEngineTest, InputPanelKeysReadWholeInTheDefaultLayout)
{
    ListsMenuWindow world;
    for (auto size : { Rectangle<int> (1920, 1060), Rectangle<int> (1680, 1020), Rectangle<int> (1600, 870) })
    {
        world.window.setBounds (size);
        world.content.setBounds (world.window.getLocalBounds());
        ShapeShifterManager::getInstance()->loadLayout (DefaultLayout::create());
        ASSERT_NE (world.showPanel<InputPanelUI> ("Input Panel"), nullptr);
        auto* panel = InputPanel::getInstance();
        ASSERT_TRUE (pumpUntil ([&] { return panel->isShowing() && panel->getWidth() > 0; }));

        Array<Controllable*> labelled;
        for (auto* key : panel->keys)
            labelled.add (key);
        labelled.add (panel->blackOut);
        labelled.add (panel->remoteLock);
        for (auto* c : labelled)
        {
            auto* widget = dynamic_cast<ControllableUI*> (panel->getWidgetFor (c));
            ASSERT_NE (widget, nullptr) << c->niceName;
            if (! widget->isVisible())
                continue;
            const auto area = widget->getLocalBounds().reduced (2);
            const int maxLines = dynamic_cast<BoolButtonToggleUI*> (widget) != nullptr ? 3 : 1;
            const float fontHeight = widget->customTextSize > 0 ? (float) widget->customTextSize : ButtonPainting::autoLabelHeight (*widget);
            EXPECT_TRUE (inputPanelLabelShowsWhole (widget->getLabelText(), fontHeight, area, maxLines))
                << widget->getLabelText() << " in " << widget->getWidth() << " x " << widget->getHeight() << " in a window of " << size.toString();
        }
    }
}

// The Record key follows the pending action and still sends "record"; in the
// overview, "X" of the second row removes its command and Ctrl+Z brings it back.
// The click may come before the panel's first paint: the key takes it all the same.
TEST_F (ConsoleEngineTest, InputPanelAndOverviewInTheMainContent)
{
    InputPanelWorld world;
    auto* panel = InputPanel::getInstance();
    ASSERT_TRUE (pumpUntil ([&] { return panel->isShowing() && panel->getWidth() > 0; }));
    auto& input = *UserInputManager::getInstance();

    input.processInput ("record");
    input.processInput ("record");
    auto* p = input.getProgrammer (false);
    ASSERT_NE (p, nullptr);
    ASSERT_EQ (p->cliActionType->getValueDataAsString(), "merge");
    EXPECT_EQ (panel->recordKey->niceName, "Merge");

    auto* recordButton = panel->getWidgetFor (panel->recordKey);
    ASSERT_NE (recordButton, nullptr);
    world.clickOn (*recordButton);
    ASSERT_TRUE (pumpUntil ([&] { return p->cliActionType->getValueDataAsString() == "replace"; }));
    EXPECT_EQ (panel->recordKey->niceName, "Replace");

    // Three commands in the overview.
    auto* families = ChannelFamilyManager::getInstance();
    if (families->items.isEmpty())
        families->importData (ChannelFamilyManager::getDefaultContent());
    auto* dimmer = families->getChannelTypeByNames ("Dimmer", "Intensity");
    ASSERT_NE (dimmer, nullptr);
    p->commands.clear();
    for (int id = 1; id <= 3; ++id)
    {
        auto* c = p->commands.addItem (nullptr, var(), false);
        c->selection.items[0]->valueFrom->setValue (id);
        c->values.items[0]->channelType->setTargetContainer (dimmer);
    }
    auto* mult = EncodersMult::getInstance();
    ASSERT_TRUE (mult->isShowing());
    ASSERT_TRUE (pumpUntil ([&] { return mult->rows.size() == 3; })) << p->commands.items.size();
    auto* second = mult->rows[1]->getCommand();
    ASSERT_NE (second, nullptr);
    const String secondText = mult->rows[1]->commandButton.getButtonText();
    UndoMaster::getInstance()->clearUndoHistory();

    world.clickOn (mult->rows[1]->deleteButton);
    ASSERT_TRUE (pumpUntil ([&] { return p->commands.items.size() == 2; }));
    ASSERT_TRUE (pumpUntil ([&] { return mult->rows.size() == 2; }));
    EXPECT_NE (mult->rows[1]->commandButton.getButtonText(), secondText);

    EXPECT_TRUE (world.commands.manager.getKeyMappings()->keyPressed (KeyPress ('z', ModifierKeys::commandModifier, 0), &world.content));
    ASSERT_TRUE (pumpUntil ([&] { return p->commands.items.size() == 3 && mult->rows.size() == 3; }));
    EXPECT_EQ (mult->rows[1]->commandButton.getButtonText(), secondText);
    UndoMaster::getInstance()->clearUndoHistory();
}
