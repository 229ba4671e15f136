#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

namespace lumivar::test
{

/** A panel content that counts how many of its kind are alive. */
struct TestContent : public juce::ShapeShifterContentComponent
{
    explicit TestContent (const juce::String& name, bool flexible = false) : ShapeShifterContentComponent (name)
    {
        contentIsFlexible = flexible;
        ++alive();
    }
    ~TestContent() override     { --alive(); }

    static int& alive()         { static int n = 0; return n; }
};

/** A panel manager that may make panels (as with a main window) and a
    catalogue of test contents; both go at the end of the test. */
struct PanelWorld
{
    PanelWorld()
    {
        manager->hasMainWindow = [this] { return withWindow; };
    }

    ~PanelWorld()
    {
        juce::ShapeShifterManager::deleteInstance();
        juce::ShapeShifterFactory::deleteInstance();
        juce::AssetManager::deleteInstance();
        juce::OndrelUITimers::deleteInstance();
    }

    void registerContent (const juce::String& name, bool flexible = false)
    {
        factory->addDefinition (name, [flexible] (const juce::String& n) -> juce::ShapeShifterContent* { return new TestContent (n, flexible); });
    }

    /** Every tab name of a layout becomes a catalogue entry. */
    void registerNamesOf (const juce::var& record)
    {
        if (auto* tabs = record.getProperty ("tabs", {}).getArray())
            for (auto& t : *tabs)
                if (factory->getDefinitionForName (t["name"].toString()) == nullptr)
                    registerContent (t["name"].toString());
        for (auto* key : { "mainLayout", "panel" })
            if (record.hasProperty (key))
                registerNamesOf (record[key]);
        for (auto* key : { "shifters", "windows" })
            if (auto* list = record.getProperty (key, {}).getArray())
                for (auto& child : *list)
                    registerNamesOf (child);
    }

    juce::ShapeShifterPanel* panelWith (const juce::String& name, bool flexible = false)
    {
        return manager->createPanel (new TestContent (name, flexible));
    }

    /** A panel with a tab per name, the first one current. */
    juce::ShapeShifterPanel* panelOf (std::initializer_list<const char*> names)
    {
        auto* p = manager->createPanel (nullptr);
        for (auto* n : names)
            p->addContent (new TestContent (n));
        p->setCurrentContent (p->contents.getFirst());
        return p;
    }

    bool withWindow = true;
    // A test may make one world after another: what the last one deleted is made again.
    bool fresh = (juce::OnceSingletonRegistry::allowRecreationOfDeleted(), true);
    juce::ShapeShifterManager* manager = juce::ShapeShifterManager::getInstance();
    juce::ShapeShifterFactory* factory = juce::ShapeShifterFactory::getInstance();
};

} // namespace lumivar::test
