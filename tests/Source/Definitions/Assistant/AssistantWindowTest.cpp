#include "Source/UI/ListsMenuWindow.h"
#include "AssistantWorld.h"
#include "helpers/X11Tools.h"
#include "helpers/ScreenGrab.h"
#include "UserInputManager.h"
#include "Definitions/Fixture/FixturePatch.h"

#include <typeinfo>

using namespace juce;
using namespace lumivar::test;

// The Assistant as a newcomer meets it in the built-in layout: the keypad
// word opens it in the Inspector under its name, its patch helper's choosers
// open where they are clicked (xdotool moves the real pointer), and a patch
// it makes is logged once.
namespace
{
    struct AssistantWindowTest : public AssistantTest
    {
        void SetUp() override
        {
            AssistantTest::SetUp();
            startNewProject();
            window.showDefaultLayout();
        }

        void TearDown() override
        {
            PopupMenu::dismissAllActiveMenus();
            AssistantTest::TearDown();
        }

        InspectorUI* inspectorShowing (Inspectable* object)
        {
            InspectorUI* inspector = nullptr;
            pumpUntil ([&]
            {
                inspector = window.showPanel<InspectorUI> ("Inspector");
                return inspector != nullptr && inspector->inspector->currentEditor != nullptr
                       && inspector->inspector->currentEditor->inspectable.get() == object;
            });
            return inspector;
        }

        template <class T>
        static void collect (Component& root, Array<T*>& found)
        {
            if (auto* t = dynamic_cast<T*> (&root))
                found.add (t);
            for (auto* c : root.getChildren())
                collect (*c, found);
        }

        static TargetParameterUI* widgetOf (Component& root, Parameter* p)
        {
            Array<TargetParameterUI*> widgets;
            collect (root, widgets);
            for (auto* w : widgets)
                if (w->parameter.get() == p)
                    return w;
            return nullptr;
        }

        /** The screen bounds of the open popup menu's window, empty while none shows. */
        static Rectangle<int> menuWindowBounds()
        {
            auto& desktop = Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* c = desktop.getComponent (i); c != nullptr && c->isShowing()
                                                        && String (typeid (*c).name()).contains ("MenuWindow"))
                    return c->getScreenBounds();
            return {};
        }

        /** A real click (XTEST) at a point of the screen. */
        static void clickAt (Point<int> screen)
        {
            runTool ({ "xdotool", "mousemove", String (screen.x), String (screen.y), "click", "1" });
        }

        /** Opens the widget's chooser by a click on its text and picks the menu's first entry. */
        ::testing::AssertionResult chooseFirstAt (TargetParameterUI& widget, Point<int> click)
        {
            clickAt (click);
            Rectangle<int> menu;
            if (! pumpUntil ([&] { menu = menuWindowBounds(); return ! menu.isEmpty(); }, 10000))
                return ::testing::AssertionFailure() << "no menu opened by the click at " << click.toString();
            const auto shownAt = Time::getMillisecondCounter();
            if (menu.getX() < click.x - 2 || menu.getY() < click.y - 2)
                return ::testing::AssertionFailure() << "the menu " << menu.toString() << " is not at the click " << click.toString();

            // The menu takes an entry once it shows it under the pointer (lit orange).
            auto* p = dynamic_cast<TargetParameter*> (widget.parameter.get());
            const auto before = p->getValue();
            const Point<int> entry (menu.getX() + 20, menu.getY() + 12);
            runTool ({ "xdotool", "mousemove", String (entry.x), String (entry.y) });
            const auto lit = LookAndFeel::getDefaultLookAndFeel().findColour (PopupMenu::highlightedBackgroundColourId);
            if (! pumpUntil ([&] { return grabScreenArea ({ entry.x, entry.y, 1, 1 }).getPixelAt (0, 0).withAlpha (1.0f) == lit.withAlpha (1.0f); }, 10000))
                return ::testing::AssertionFailure() << "the first entry did not light under the pointer";
            // A menu ignores a release in its first 250 ms (against click-through
            // from the press that opened it): an operator's click comes later.
            pumpMessagesFor ((int) jmax<int64> (0, 300 - (int64) (Time::getMillisecondCounter() - shownAt)));
            clickAt (entry);
            if (! pumpUntil ([&] { return p->getValue() != before; }, 10000))
                return ::testing::AssertionFailure() << "the first entry was not chosen";
            return ::testing::AssertionSuccess();
        }

        ListsMenuWindow window;
    };
}

TEST_F (AssistantWindowTest, ThePatchHelperChoosesAtTheClickAndLogsEachPatchOnce)
{
    UserInputManager::getInstance()->processInput ("assistant");
    auto* inspector = inspectorShowing (&assistant);
    ASSERT_NE (inspector, nullptr) << "the keypad word shows the Assistant in the Inspector";
    auto* editor = dynamic_cast<GenericControllableContainerEditor*> (inspector->inspector->currentEditor.get());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->containerLabel.getText(), "Assistant");

    // The choosers: the Inspector lies in the right half of the screen, where
    // a menu shown beside the pointer would open over the parameters' names.
    for (auto* p : { assistant.patchFixtureType, assistant.patchInterface })
    {
        auto* widget = widgetOf (*inspector, p);
        ASSERT_NE (widget, nullptr) << p->niceName;
        ASSERT_TRUE (widget->isShowing()) << p->niceName;
        const auto click = widget->getScreenBounds().getCentre();
        ASSERT_GT (click.x, Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getCentreX());
        EXPECT_TRUE (chooseFirstAt (*widget, click)) << p->niceName;
    }
    auto* type = dynamic_cast<FixtureType*> (assistant.patchFixtureType->getLinkedContainer());
    ASSERT_NE (type, nullptr);
    ASSERT_NE (dynamic_cast<DMXInterface*> (assistant.patchInterface->getLinkedContainer()), nullptr);

    assistant.patchAmount->setValue (3);
    assistant.patchName->setValue ("Par");
    assistant.patchStartAddress->setValue (10);
    log.clear();
    assistant.patchAddFixtures->trigger();
    ASSERT_TRUE (pumpUntil ([&] { return log.anyLineContains ("3 fixtures added, with group Par"); }, 20000));
    // Every check the making asked for has run once the message loop is empty.
    drainMessages();
    const int step = jmax (1, FixturePatch::computeFootprint (type));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (log.countContaining ("Patched at address " + String (10 + k * step)), 1) << k;
    EXPECT_EQ (log.countContaining ("Patched at address"), 3);
}
