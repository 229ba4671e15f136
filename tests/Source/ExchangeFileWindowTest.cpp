#include "LVEngineFixture.h"

#include "Definitions/Cuelist/CuelistManager.h"
#include "helpers/ComponentSearch.h"

using namespace juce;
using lumivar::test::ConsoleEngineTest;
using lumivar::test::findChild;
using lumivar::test::drainMessages;
using lumivar::test::pumpUntil;

namespace
{
    /** "Export Selection" on the display: JUCE's own chooser, whose browser is
        made with the flags the command gives. With zenity or kdialog installed
        the desktop's chooser would open instead, and no browser is made. */
    struct ExportChooserTest : public ConsoleEngineTest
    {
        void SetUp() override
        {
            ConsoleEngineTest::SetUp();
            if (FileChooser::isPlatformDialogAvailable())
                GTEST_SKIP() << "no JUCE file browser here: a desktop chooser (zenity or kdialog) is installed and opens instead";
        }

        void TearDown() override
        {
            while (auto* modal = Component::getCurrentlyModalComponent())
                modal->exitModalState (0);
            drainMessages();
            ConsoleEngineTest::TearDown();
        }

        /** The chooser the command opened, once it is modal on screen. */
        FileChooserDialogBox* openChooser()     { return openChooserOf ([this] { engine.exchange.exportSelection(); }); }

        static FileChooserDialogBox* openChooserOf (const std::function<void()>& command)
        {
            command();
            FileChooserDialogBox* dialog = nullptr;
            pumpUntil ([&] { return (dialog = dynamic_cast<FileChooserDialogBox*> (Component::getCurrentlyModalComponent())) != nullptr; }, 5000);
            return dialog;
        }

        static TextButton* buttonOf (Component& dialog, const String& text)
        {
            for (auto* child : dialog.getChildren())
            {
                if (auto* b = dynamic_cast<TextButton*> (child); b != nullptr && b->getButtonText() == text)
                    return b;
                if (auto* b = buttonOf (*child, text))
                    return b;
            }
            return nullptr;
        }

        /** The file names the browser lists for its current folder, once read. */
        static StringArray listedNames (FileBrowserComponent& browser)
        {
            StringArray names;
            auto* display = browser.getDisplayComponent();
            if (display == nullptr)
                return names;
            auto& list = display->directoryContentsList;
            if (! pumpUntil ([&] { return list.getDirectory() == browser.getRoot() && ! list.isStillLoading(); }, 10000))
                return { "<still reading " + list.getDirectory().getFullPathName() + ">" };
            for (int i = 0; i < list.getNumFiles(); ++i)
                names.add (list.getFile (i).getFileName());
            names.sort (false);
            return names;
        }

        /** Exports the selection under a name typed into the chooser and
            "Save"; false when the chooser did not close. */
        bool exportAs (const String& typedName)
        {
            auto* dialog = openChooser();
            auto* browser = dialog != nullptr ? findChild<FileBrowserComponent> (dialog) : nullptr;
            auto* save = dialog != nullptr ? buttonOf (*dialog, "Save") : nullptr;
            if (browser == nullptr || save == nullptr)
                return false;
            browser->setFileName (folder.getChildFile (typedName).getFullPathName());
            if (! pumpUntil ([&] { return save->isEnabled(); }, 5000))
                return false;
            save->triggerClick();
            // The chooser closes; a question about overwriting may follow it.
            return pumpUntil ([&] { return Component::getCurrentlyModalComponent() != dialog; }, 10000);
        }
    };

    /** "Import..." as the console's window has it: the keyboard helper of its
        main content lets the several-files chooser's name box take a typed
        name, and a message opens as a box. */
    struct ImportChooserTest : public ExportChooserTest
    {
        FileDialogKeyboard keyboard;
        std::function<bool()> previousWindowCheck;

        void SetUp() override
        {
            ExportChooserTest::SetUp();
            previousWindowCheck = Engine::mainWindowCheck;
            Engine::mainWindowCheck = [] { return true; };
        }

        void TearDown() override
        {
            ExportChooserTest::TearDown();
            Engine::mainWindowCheck = previousWindowCheck;
        }

        FileChooserDialogBox* openImportChooser()   { return openChooserOf ([this] { engine.exchange.importFiles(); }); }

        /** The chooser's name box once it takes typing: the helper adopts a
            chooser as it takes the keyboard focus. */
        static TextEditor* typingNameBox (FileBrowserComponent& browser)
        {
            auto* box = FileDialogKeyboard::getFileNameBox (browser);
            if (box == nullptr)
                return nullptr;
            const bool typing = pumpUntil ([&]
            {
                if (! box->hasKeyboardFocus (false))
                    box->grabKeyboardFocus();
                return ! box->isReadOnly();
            }, 10000);
            return typing ? box : nullptr;
        }

        /** Types the text into the box, key by key, then Return. */
        static void typeWithReturn (TextEditor& box, const String& text)
        {
            for (auto c : text)
                box.keyPressed (KeyPress (c, ModifierKeys(), c));
            box.keyPressed (KeyPress (KeyPress::returnKey));
        }

        static AlertWindow* openAlert()
        {
            AlertWindow* alert = nullptr;
            pumpUntil ([&] { return (alert = dynamic_cast<AlertWindow*> (Component::getCurrentlyModalComponent())) != nullptr; }, 10000);
            return alert;
        }
    };
}

// The chooser saves a file: it lists the folder's exchange files (and only
// those), and Cancel closes it without writing anything.
TEST_F (ExportChooserTest, ListsTheExchangeFilesAndCancelWritesNothing)
{
    ASSERT_TRUE (folder.getChildFile ("earlier.reder").replaceWithText ("{}"));
    ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("x"));

    auto* dialog = openChooser();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save a reder");
    auto* browser = findChild<FileBrowserComponent> (dialog);
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isSaveMode());

    browser->setRoot (folder);
    EXPECT_EQ (listedNames (*browser).joinIntoString (", "), String ("earlier.reder"));

    auto* cancel = buttonOf (*dialog, "Cancel");
    ASSERT_NE (cancel, nullptr);
    cancel->triggerClick();
    EXPECT_TRUE (pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; }, 5000));
    drainMessages();

    Array<File> files = folder.findChildFiles (File::findFiles, false);
    EXPECT_EQ (files.size(), 2);
    EXPECT_FALSE (log.anyLineContains ("Exported selection")) << log.getLines().joinIntoString ("\n");
}

// A name typed into the chooser and "Save" write the selection to that file.
TEST_F (ExportChooserTest, ATypedNameAndSaveWriteTheSelectionThere)
{
    auto* cuelists = CuelistManager::getInstance();
    auto* cuelist = cuelists->addItem (nullptr, var(), false);
    cuelist->id->setValue (1);
    cuelist->userName->setValue ("Intro");
    InspectableSelectionManager::mainSelectionManager->selectInspectable (cuelist, false, true);

    auto* dialog = openChooser();
    ASSERT_NE (dialog, nullptr);
    auto* browser = findChild<FileBrowserComponent> (dialog);
    ASSERT_NE (browser, nullptr);
    auto* save = buttonOf (*dialog, "Save");
    ASSERT_NE (save, nullptr);

    const File target = folder.getChildFile ("selection.reder");
    browser->setFileName (target.getFullPathName());
    ASSERT_TRUE (pumpUntil ([&] { return save->isEnabled(); }, 5000));
    save->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return target.existsAsFile() && Component::getCurrentlyModalComponent() == nullptr; }, 10000))
        << log.getLines().joinIntoString ("\n");

    const var data = JSON::parse (target.loadFileAsString());
    ASSERT_TRUE (data["cuelist"].isArray()) << target.loadFileAsString();
    ASSERT_EQ (data["cuelist"].size(), 1);
    EXPECT_EQ (data["cuelist"][0]["niceName"].toString(), "1 - Intro");
}

// A name typed without an extension gets ".reder", which Import's chooser
// lists. A file under the full name is asked about first: Cancel keeps it,
// Overwrite writes the selection over it.
TEST_F (ExportChooserTest, ANameWithoutItsExtensionIsSavedAsAnExchangeFile)
{
    auto* cuelist = CuelistManager::getInstance()->addItem (nullptr, var(), false);
    cuelist->userName->setValue ("Intro");
    InspectableSelectionManager::mainSelectionManager->selectInspectable (cuelist, false, true);
    const File target = folder.getChildFile ("selection.reder");

    const auto question = []
    {
        AlertWindow* alert = nullptr;
        pumpUntil ([&] { return (alert = dynamic_cast<AlertWindow*> (Component::getCurrentlyModalComponent())) != nullptr; }, 5000);
        return alert;
    };

    ASSERT_TRUE (exportAs ("selection"));
    ASSERT_TRUE (pumpUntil ([&] { return target.existsAsFile(); }, 10000)) << log.getLines().joinIntoString ("\n");
    EXPECT_FALSE (folder.getChildFile ("selection").exists());
    EXPECT_EQ (JSON::parse (target.loadFileAsString())["cuelist"].size(), 1) << target.loadFileAsString();

    for (const char* answer : { "Cancel", "Overwrite" })
    {
        SCOPED_TRACE (answer);
        ASSERT_TRUE (target.replaceWithText ("{}"));
        ASSERT_TRUE (exportAs ("selection"));
        auto* alert = question();
        ASSERT_NE (alert, nullptr) << "no question about " << target.getFullPathName();
        auto* button = buttonOf (*alert, answer);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        ASSERT_TRUE (pumpUntil ([] { return Component::getCurrentlyModalComponent() == nullptr; }, 5000));
        drainMessages();
        EXPECT_EQ (target.loadFileAsString() == "{}", String (answer) == "Cancel") << target.loadFileAsString();
    }
}

// An export named "show.v2" is written as "show.v2.reder", which Import's
// chooser lists and imports. A file of another kind typed into that chooser
// is refused: a message and an error line name it, and nothing is added.
TEST_F (ImportChooserTest, AnExportNamedWithAnotherExtensionIsListedAndImportedAndATypedOtherKindIsRefused)
{
    auto* cuelists = CuelistManager::getInstance();
    auto* cuelist = cuelists->addItem (nullptr, var(), false);
    cuelist->userName->setValue ("Intro");
    InspectableSelectionManager::mainSelectionManager->selectInspectable (cuelist, false, true);

    ASSERT_TRUE (exportAs ("show.v2"));
    const File written = folder.getChildFile ("show.v2.reder");
    ASSERT_TRUE (pumpUntil ([&] { return written.existsAsFile(); }, 10000)) << log.getLines().joinIntoString ("\n");
    EXPECT_FALSE (folder.getChildFile ("show.v2").exists());
    ASSERT_TRUE (folder.getChildFile ("x.v2").replaceWithText (written.loadFileAsString()));

    auto* dialog = openImportChooser();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Load some files");
    auto* browser = findChild<FileBrowserComponent> (dialog);
    ASSERT_NE (browser, nullptr);
    browser->setRoot (folder);
    EXPECT_EQ (listedNames (*browser).joinIntoString (", "), String ("show.v2.reder"));

    auto* open = buttonOf (*dialog, "Open");
    ASSERT_NE (open, nullptr);
    browser->setFileName (written.getFileName());
    ASSERT_TRUE (pumpUntil ([&] { return open->isEnabled(); }, 5000));
    open->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return cuelists->items.size() == 2; }, 10000)) << log.getLines().joinIntoString ("\n");
    drainMessages();
    EXPECT_EQ (Component::getCurrentlyModalComponent(), nullptr) << "an import that worked asks nothing";
    EXPECT_FALSE (log.anyLineContains ("!!!")) << log.getLines().joinIntoString ("\n");

    dialog = openImportChooser();
    ASSERT_NE (dialog, nullptr);
    browser = findChild<FileBrowserComponent> (dialog);
    ASSERT_NE (browser, nullptr);
    browser->setRoot (folder);
    auto* box = typingNameBox (*browser);
    ASSERT_NE (box, nullptr) << "the name box takes no typing";
    typeWithReturn (*box, "x.v2");

    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr) << log.getLines().joinIntoString ("\n");
    EXPECT_TRUE (alert->getDescription().contains ("x.v2 is not imported")) << alert->getDescription();
    EXPECT_TRUE (log.anyLineContains ("!!!x.v2 is not imported")) << log.getLines().joinIntoString ("\n");
    EXPECT_EQ (cuelists->items.size(), 2);
}
