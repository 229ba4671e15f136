// A test tool, not part of the product: drives the console's project without
// a window or a file dialog, so that loads, imports, exports and saves can be
// checked from the outside. The steps run in the order given:
//   --new              a new project with the built-in content
//   --load FILE        opens a project file
//   --import FILE      imports an exchange (or GDTF, MVR) file
//   --select-all       selects every object of every manager
//   --export FILE      exports the selection as an exchange file
//   --save FILE        saves the project
// Exits with 0 when every step worked, 1 otherwise, 2 on a bad command line.

#include <iostream>
#include "LVEngine.h"

using namespace juce;

namespace
{
    void pump (int ms)
    {
        MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    void selectAll (LVEngine& engine)
    {
        auto* sm = InspectableSelectionManager::mainSelectionManager;
        if (sm == nullptr)
            return;
        for (auto* manager : engine.getManagerChildren (false))
            for (auto& ref : manager->controllableContainers)
                if (auto* item = dynamic_cast<BaseItem*> (ref.get()))
                    sm->selectInspectable (item, false, true);
    }

    int run (const StringArray& args)
    {
        auto engine = std::make_unique<LVEngine>();
        engine->createMainSelectionManager();
        pump (50);

        bool ok = true;
        for (int i = 0; i < args.size(); ++i)
        {
            const String& a = args[i];
            const bool takesFile = a == "--load" || a == "--import" || a == "--export" || a == "--save";
            if (takesFile && i + 1 >= args.size())
            {
                std::cerr << a << " needs a file" << std::endl;
                return 2;
            }
            const File f = takesFile ? File::getCurrentWorkingDirectory().getChildFile (args[++i]) : File();

            if (a == "--new")
            {
                engine->createNewSession();
                pump (200);
            }
            else if (a == "--load")
            {
                engine->loadDocument (f);
                pump (100);
                if (engine->getFile() != f)
                {
                    std::cerr << "could not load " << f.getFullPathName() << std::endl;
                    ok = false;
                }
            }
            else if (a == "--import")
            {
                ok = engine->exchange.importFile (f) && ok;
                pump (100);
            }
            else if (a == "--select-all")
            {
                selectAll (*engine);
            }
            else if (a == "--export")
            {
                ok = engine->exchange.exportSelectionToFile (f).wasOk() && ok;
            }
            else if (a == "--save")
            {
                ok = engine->saveDocument (f).wasOk() && ok;
            }
            else
            {
                std::cerr << "unknown step " << a << std::endl;
                return 2;
            }
        }

        engine.reset();
        return ok ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (String::fromUTF8 (argv[i]));

    ScopedJuceInitialiser_GUI juce;
    return run (args);
}
