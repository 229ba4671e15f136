/*
 * Checks the key mapping panel against a real command manager: the JUCE mapping editor stays
 * hidden while the panel is collapsed, gets its minimum height when expanded, and a removed
 * shortcut is stored as a single change.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>

using namespace juce;

namespace
{
    /** The framework's commands on a command manager of their own. */
    struct CommandsTarget : public ApplicationCommandTarget
    {
        ApplicationCommandTarget* getNextCommandTarget() override    { return nullptr; }
        void getAllCommands (Array<CommandID>& c) override            { OndrelMainComponentCommands::getAllCommands (c); }
        void getCommandInfo (CommandID id, ApplicationCommandInfo& info) override { OndrelMainComponentCommands::getCommandInfo (id, info); }
        bool perform (const InvocationInfo&) override                 { return true; }
    };
}

TEST (KeyMappingsContainerEditor, ShowsJuceEditorBelowTheRowsAndStoresARemovedKey)
{
    CommandsTarget target;
    ApplicationCommandManager manager;
    manager.registerAllCommandsForTarget (&target);
    KeyMappingsContainer::useMappingSet (manager.getKeyMappings());

    {
        // Lives in an inner block with its editor, so both are gone before the mapping set is
        // detached and the manager destroyed.
        KeyMappingsContainer container;
        std::unique_ptr<InspectableEditor> editor (container.getEditor (false));
        auto* kme = dynamic_cast<KeyMappingsContainerEditor*> (editor.get());
        ASSERT_NE (kme, nullptr);
        ASSERT_NE (kme->mappingEditor, nullptr);
        EXPECT_FALSE (kme->mappingEditor->isVisible());   // starts collapsed

        kme->setSize (500, 100);
        kme->setCollapsed (false, true, false);
        EXPECT_TRUE (kme->mappingEditor->isVisible());
        // The panel was given a height of only 100 above, so expanding has to make it grow.
        EXPECT_GE (kme->mappingEditor->getHeight(), KeyMappingsContainerEditor::minEditorHeight);
        EXPECT_GE (kme->getHeight(), kme->mappingEditor->getBottom());

        // What the editor's "remove" does: the stored form names only that change.
        manager.getKeyMappings()->removeKeyPress (OndrelMainComponentCommands::newFile, 0);
        const String xml = container.getJSONData()["keyMappings"].toString();
        EXPECT_TRUE (xml.contains ("UNMAPPING")) << xml;
        // JUCE writes command ids in hexadecimal.
        EXPECT_TRUE (xml.contains ("commandId=\"30003\"")) << xml;
        // The opening bracket keeps UNMAPPING from matching here.
        EXPECT_FALSE (xml.contains ("<MAPPING ")) << xml;
    }
    KeyMappingsContainer::useMappingSet (nullptr);
}
