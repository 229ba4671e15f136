#pragma once

#include "helpers/MessageLoop.h"
#include "Modules/juce_ondrelui/inspectable/WindowInput.h"
#include "UI/DefaultLayout.h"

namespace lumivar::test
{
using namespace juce;

/** A main content (the console's or the framework's own) in a test window
    of 1200 x 800, with its panels and commands set up as the application
    sets them; the panels and their windows go with it. */
template <class Content>
struct MainContentWindow
{
    MainContentWindow()
    {
        auto* m = ShapeShifterManager::getInstance();
        m->hasMainWindow = [] { return true; };
        m->defaultLayoutText = DefaultLayout::getText();
        window.addAndMakeVisible (content);
        content.setBounds (window.getLocalBounds());
        content.setupPanelsAndCommands();
    }

    ~MainContentWindow()
    {
        if (auto* m = ShapeShifterManager::getInstanceWithoutCreating())
        {
            m->clearAllPanelsAndWindows();
            m->hasMainWindow = [] { return Engine::hasMainWindow(); };
        }
    }

    /** The named panels side by side over the whole window, each showing its content. */
    void showSideBySide (const StringArray& panels)
    {
        const int w = 1200 / panels.size();
        Array<var> shifters;
        for (auto& name : panels)
            shifters.add (JSON::parse ("{ \"type\": 0, \"width\": " + String (w) + ", \"height\": 800, \"currentContent\": \""
                                       + name + "\", \"tabs\": [ { \"name\": \"" + name + "\" } ] }"));
        auto* main = new DynamicObject();
        main->setProperty ("type", 1);
        main->setProperty ("width", 1200);
        main->setProperty ("height", 800);
        main->setProperty ("direction", 1);
        main->setProperty ("shifters", shifters);
        auto* layout = new DynamicObject();
        layout->setProperty ("mainLayout", var (main));
        layout->setProperty ("windows", var());
        ShapeShifterManager::getInstance()->loadLayout (var (layout));
    }

    /** The first open panel content of type T, or null. */
    template <class T>
    T* openContent()
    {
        for (auto* p : ShapeShifterManager::getInstance()->openPanels)
            for (auto* c : p->contents)
                if (auto* t = dynamic_cast<T*> (c))
                    return t;
        return nullptr;
    }

    TestWindow window { 1200, 800 };
    Content content;
};

} // namespace lumivar::test
