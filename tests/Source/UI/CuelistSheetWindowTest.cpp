#include "Source/LVEngineFixture.h"
#include "ListsMenuWindow.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/CuelistSheet.h"
#include "UI/PanelCatalogue.h"
#include "UI/SingletonViewContent.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::TestWindow;
using lumivar::test::pumpUntil;
using lumivar::test::pumpMessagesFor;

namespace
{
    /** The "Cuelist sheet" panel as the catalogue makes it, in a window of its own. */
    std::unique_ptr<ShapeShifterContent> makeCuelistSheetPanel()
    {
        for (auto& row : PanelCatalogue::getRows())
            if (row.name == "Cuelist sheet")
                return std::unique_ptr<ShapeShifterContent> (row.creator.create (row.name));
        return nullptr;
    }

    /** A point of the row clear of its texts and switches: the lower part of the name column. */
    Point<int> cuelistSheetBlankPoint (TestWindow& window, CuelistSheetLine* l)
    {
        return window.getLocalPoint (l, Point<int> (l->nameLabel.getX() + l->nameLabel.getWidth() * 3 / 4, l->getHeight() - 3));
    }
}

TEST_F (ConsoleEngineTest, CuelistSheetPanelColoursTheCurrentRowAfterEachGo)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    while (cuelist->cues.items.size() < 4)
        cuelist->cues.addItem (nullptr, var(), false);
    pumpMessagesFor (50);

    TestWindow window (800, 500);
    auto panel = makeCuelistSheetPanel();
    ASSERT_NE (panel, nullptr);
    auto* content = dynamic_cast<SingletonViewContent*> (panel.get());
    ASSERT_NE (content, nullptr);
    ASSERT_EQ (content->getView(), CuelistSheet::getInstanceWithoutCreating());
    window.addAndMakeVisible (panel->contentComponent);
    panel->contentComponent->setBounds (window.getLocalBounds());
    auto* sheet = CuelistSheet::getInstanceWithoutCreating();
    ASSERT_TRUE (pumpUntil ([&] { return sheet->getLines().size() == 4; }));

    cuelist->userGo();
    cuelist->userGo();
    ASSERT_TRUE (pumpUntil ([&] { return sheet->getLines()[1]->isCurrent; }));
    pumpMessagesFor (50);

    const auto snapshot = window.createComponentSnapshot (window.getLocalBounds());
    for (int i = 0; i < 4; ++i)
    {
        const auto p = cuelistSheetBlankPoint (window, sheet->getLines()[i]);
        const auto c = snapshot.getPixelAt (p.x, p.y);
        if (i == 1)
            EXPECT_EQ (c.withAlpha ((uint8) 255), Colour (80, 64, 24)) << c.toDisplayString (true);
        else
            EXPECT_NE (c.withAlpha ((uint8) 255), Colour (80, 64, 24)) << i;
    }

    // Modifier clicks on the rows' switches: Ctrl toggles, Shift takes the range.
    auto switchOf = [&] (int i)
    {
        auto& b = sheet->getLines()[i]->selectButton;
        return window.getLocalPoint (&b, b.getLocalBounds().getCentre());
    };
    window.click (switchOf (0));
    window.click (switchOf (2), ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::shiftModifier));
    EXPECT_EQ (engine.selectedCues.size(), 3);
    window.click (switchOf (1), ModifierKeys (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier));
    EXPECT_EQ (engine.selectedCues, (Array<Cue*> { cuelist->cues.items[0], cuelist->cues.items[2] }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (sheet->getLines()[i]->isSelected(), i == 0 || i == 2) << i;

    // Closing the panel leaves the sheet and its rows to the next opening.
    panel.reset();
    EXPECT_EQ (CuelistSheet::getInstanceWithoutCreating(), sheet);
    EXPECT_EQ (sheet->getLines().size(), 4);
    CuelistManager::getInstance()->clear();
    pumpMessagesFor (50);
}

namespace
{
    /** The rows of a label's area (in the window's picture) where its text
        is drawn: the first and last holding a pixel bright as text. */
    Range<int> cuelistSheetInkRows (const Image& picture, TestWindow& window, Label& label)
    {
        const auto area = window.getLocalArea (&label, label.getLocalBounds());
        int first = -1, last = -1;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (picture.getPixelAt (x, y).getBrightness() > 0.5f)
                {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        return { first, last + 1 };
    }
}

// A row reads on one line: its ID and name sit at the height of its timings.
TEST_F (ConsoleEngineTest, CuelistSheetRowTextsShareOneBaseline)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    while (cuelist->cues.items.size() < 2)
        cuelist->cues.addItem (nullptr, var(), false);
    cuelist->cues.items[0]->htpInFade->setValue (1.5);
    engine.cuelistSheetFontSize->setValue (20);
    pumpMessagesFor (50);

    TestWindow window (900, 400);
    auto panel = makeCuelistSheetPanel();
    ASSERT_NE (panel, nullptr);
    window.addAndMakeVisible (panel->contentComponent);
    panel->contentComponent->setBounds (window.getLocalBounds());
    auto* sheet = CuelistSheet::getInstanceWithoutCreating();
    ASSERT_TRUE (pumpUntil ([&] { return sheet->getLines().size() == 2; }));
    pumpMessagesFor (50);

    auto* row = sheet->getLines()[0];
    const auto picture = window.createComponentSnapshot (window.getLocalBounds());
    const auto timing = cuelistSheetInkRows (picture, window, *row->timingLabels[3]);
    ASSERT_FALSE (timing.isEmpty()) << "no text drawn in the fade column";
    for (auto* label : { &row->idLabel, &row->nameLabel })
    {
        const auto ink = cuelistSheetInkRows (picture, window, *label);
        ASSERT_FALSE (ink.isEmpty()) << label->getText();
        EXPECT_NEAR (ink.getStart() + ink.getLength() / 2.0, timing.getStart() + timing.getLength() / 2.0, 1.5)
            << label->getText() << ": rows " << ink.getStart() << "-" << ink.getEnd() << ", timing " << timing.getStart() << "-" << timing.getEnd();
    }

    CuelistManager::getInstance()->clear();
    pumpMessagesFor (50);
}

// "View" > "Panels" > "Cuelist sheet" over the built-in layout opens the
// sheet in a window of its own, wide enough that no column's name is cut.
TEST_F (ConsoleEngineTest, CuelistSheetOpenedOutsideTheLayoutReadsItsColumnNamesWhole)
{
    ListsMenuWindow world;
    world.showDefaultLayout();
    ASSERT_NE (ShapeShifterManager::getInstance()->showContent ("Cuelist sheet"), nullptr);
    auto* sheet = CuelistSheet::getInstanceWithoutCreating();
    ASSERT_NE (sheet, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return sheet->isShowing() && sheet->getWidth() > 0; }));

    for (auto* label : sheet->headerLabels)
    {
        // JUCE squeezes a line to 70 % of its width before it cuts it to "...".
        const auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        EXPECT_LE (label->getFont().getStringWidthFloat (label->getText()) * 0.7f, (float) room.getWidth())
            << label->getText() << " in " << label->getWidth() << " px of a sheet " << sheet->getWidth() << " px wide";
    }
}
