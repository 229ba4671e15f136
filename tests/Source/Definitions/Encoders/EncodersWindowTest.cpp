#include "Source/UI/ListsMenuWindow.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Encoders/EncodersUI.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "UserInputManager.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::ListsMenuWindow;
using lumivar::test::pumpUntil;

namespace
{
    /** Whether a label shows its whole text: JUCE squeezes a line to 70 % of
        its width before it cuts it to "...". */
    bool encodersWindowShowsWhole (Label& label)
    {
        const auto room = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        return label.getText().isNotEmpty() && label.getFont().getStringWidthFloat (label.getText()) * 0.7f <= (float) room.getWidth();
    }

    Label* encodersWindowValueBox (Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<Label*> (child))
                return box;
        return nullptr;
    }
}

// The built-in layout in the window's first size (1200 x 800), fixtures of
// five colour channels selected, as a newcomer first sees the bank: every
// encoder it shows reads its channel type's name and its value whole, and the
// first ones show the selection's first types.
TEST_F (ConsoleEngineTest, EncodersInTheDefaultLayoutShowTheirNamesWhole)
{
    startNewProject();
    const StringArray names { "Intensity", "Red", "Green", "Blue", "White" };
    auto* type = FixtureTypeManager::getInstance()->addItem (nullptr, var(), false);
    for (auto& name : names)
    {
        auto* channel = type->chansManager.addItem (nullptr, var(), false);
        channel->channelType->setTargetContainer (ChannelFamilyManager::getInstance()->getChannelTypeByNames (name == "Intensity" ? "Dimmer" : "Color", name));
    }
    type->chansManager.numberChannels();
    for (int id = 1; id <= 4; ++id)
    {
        auto* f = FixtureManager::getInstance()->addItem (nullptr, var(), false);
        f->devTypeParam->setTargetContainer (type);
        f->id->setValue (id);
    }

    ListsMenuWindow w;
    ShapeShifterManager::getInstance()->loadLayout (DefaultLayout::create());
    auto* panel = w.showPanel<EncodersUI> ("Encoders");
    ASSERT_NE (panel, nullptr);
    auto* bank = Encoders::getInstanceWithoutCreating();
    ASSERT_NE (bank, nullptr);
    ASSERT_TRUE (bank->isShowing());

    for (auto* word : { "fixture", "1", "thru", "4" })
        UserInputManager::getInstance()->processInput (word);
    ASSERT_TRUE (pumpUntil ([&] { return bank->channels.size() == names.size(); })) << bank->channels.size();

    const int shown = bank->getShownEncoderCount();
    EXPECT_GE (shown, 3) << "in a bank " << bank->getWidth() << " px wide";
    for (int i = 0; i < bank->sliders.size(); ++i)
    {
        auto* label = bank->labels[i];
        auto* slider = bank->sliders[i];
        EXPECT_EQ (label->isShowing(), i < shown) << i;
        EXPECT_EQ (slider->isShowing(), i < shown) << i;
        if (i >= shown)
            continue;
        EXPECT_TRUE (bank->getLocalBounds().contains (slider->getBounds())) << i;
        EXPECT_GE (label->getY(), bank->getWidgetFor (bank->commandLine)->getBottom()) << "a name over the command line";
        EXPECT_LE (label->getBottom(), slider->getY()) << i;
        if (i < names.size())
        {
            EXPECT_EQ (label->getText(), names[i]);
            EXPECT_TRUE (encodersWindowShowsWhole (*label)) << label->getText() << " in " << label->getWidth() << " px";
        }
        auto* box = encodersWindowValueBox (*slider);
        ASSERT_NE (box, nullptr);
        EXPECT_TRUE (encodersWindowShowsWhole (*box)) << box->getText() << " in " << box->getWidth() << " px";
    }

    // Wider, the bank shows all ten in a row again.
    bank->setSize (bank->getMinimumEncoderWidth() * 10, bank->getHeight());
    EXPECT_EQ (bank->getShownEncoderCount(), 10);
    EXPECT_EQ (bank->sliders[9]->getY(), bank->sliders[0]->getY());
    // Taller, a narrow one puts the rest on more rows.
    bank->setSize (bank->getMinimumEncoderWidth() * 5, 400);
    EXPECT_EQ (bank->getShownEncoderCount(), 10);
    EXPECT_GT (bank->sliders[5]->getY(), bank->sliders[4]->getBottom() - 1);
    EXPECT_EQ (bank->sliders[5]->getX(), bank->sliders[0]->getX());
}
