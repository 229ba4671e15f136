// A test tool, not part of the product: drives the console's project without
// a window or a file dialog, so that loads, imports, exports and saves can be
// checked from the outside. The steps run in the order given:
//   --new              a new project with the built-in content
//   --load FILE        opens a project file
//   --import FILE      imports an exchange (or GDTF, MVR) file; a USITT ASCII
//                      file (.asc) with the Assistant's ASCII settings as they are
//   --select-all       selects every object of every manager
//   --export FILE      exports the selection as an exchange file
//   --save FILE        saves the project
//   --export-csv FILE  writes the patch as the patch sheet's CSV export
//   --export-html CUELIST_ID FILE
//                      writes the cuelist's conductor page, as "Export
//                      Cuelist as HTML" does after its save dialog
//   --ndi-listen SECONDS FILE
//                      waits up to SECONDS for an NDI source, listens to the
//                      first one listed for SECONDS, prints its name, the
//                      frame count and the frame geometry as JSON, and writes
//                      the last frame's raw bytes to FILE
//   --artnet-port N    what the Art-Net socket binds as "6454" (tests use a
//                      free loopback port); give it before --load
//   --rdm-scan SECONDS scans the project's Art-Net outputs for RDM devices
//                      for that long, ticking every 50 ms, and prints the
//                      device table as JSON
//   --jobs N           the engine's "MultiThread" jobs (0: one thread)
//   --idle SECONDS     measures the CPU the running project takes
//   --fade SECONDS     the same while a thread sets every channel's test
//                      value every 20 ms (a triangle, 0 to 1 to 0 in 4 s):
//                      every channel changes every cycle, as in a running
//                      chase. Its own CPU is reported apart.
//   --paste KEY FILE   pastes clipboard-form JSON from FILE into the manager
//                      saved under KEY ("group", "fixture", ...) through the
//                      manager's own paste
//   --print-selection KEY ID
//                      computes the selection of object ID of KEY ("group")
//                      and prints one line "fixtureID subfixtureID" per
//                      sub-fixture, in order
//   --set ADDRESS VALUE  sets the parameter at the control address; the
//                      project settings are under "/projectSettings"
//   --trigger ADDRESS  fires the trigger at the control address
//   --print ADDRESS    prints the value of the parameter at the address
//   --wait MS          runs the message loop (the engine keeps running)
//   --remove ADDRESS   removes the item at the control address, as its delete command does
//   --remote-control PORT
//                      turns the OSC remote control (and its OSCQuery server)
//                      on at PORT, as the preferences would
//   --wait-for-file FILE SECONDS
//                      runs the message loop until FILE exists, at most
//                      SECONDS; a test creates it when it is done driving
//                      the program from outside
// Exits with 0 when every step worked, 1 otherwise (an import that logs an
// error fails), 2 on a bad command line. SIGINT, SIGTERM and SIGHUP end the
// step under way and skip the rest: what ran decides the exit code.

#include <cmath>
#include <iostream>
#include <sys/resource.h>
#include <time.h>
#include "LVEngine.h"
#include "Common/NDI/NDIManager.h"
#include "Common/DMX/RDMController.h"
#include "Common/DMX/device/ArtnetSocket.h"
#include "Brain.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistHTMLExport.h"
#include "Definitions/ChannelValue/SubFixture.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Group/Group.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Fixture/PatchCSVWriter.h"

namespace juce
{
    // JUCE's own step of its message loop (Linux): dispatches what is queued,
    // or waits for it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace juce;

namespace
{
    /** Set by SIGINT, SIGTERM or SIGHUP: the step under way ends its wait,
        the steps left are skipped, and the driver shuts down as after its
        last step. */
    std::atomic<bool> stopRequested { false };

    /** Ends the message loop's wait in pump once its time is up. */
    struct Waker : public Timer
    {
        void timerCallback() override   { stopTimer(); }
    };

    /** Runs the message loop for ms. It sleeps in the loop's own wait until
        a message comes, as the console's loop does: JUCE's
        runDispatchLoopUntil naps 1 ms whenever nothing is queued, about 900
        wake-ups a second of the driver's own that a measurement would count
        with the show. A timer's message ends each wait, at the latest after
        100 ms, so a stop request is seen. */
    void pump (int ms)
    {
        if (ms <= 0)
        {
            dispatchNextMessageOnSystemQueue (true);   // what is queued, no wait
            return;
        }

        Waker waker;
        const double end = Time::getMillisecondCounterHiRes() + jmax (0, ms);
        do
        {
            const double left = end - Time::getMillisecondCounterHiRes();
            if (left <= 0.0)
                break;
            waker.startTimer (jlimit (1, 100, (int) std::ceil (left)));
            dispatchNextMessageOnSystemQueue (false);
        }
        while (! stopRequested);
    }

    /** Prints the program's log lines, "Source::text" ("::!!" warnings,
        "::!!!" errors), as they reach the message thread. */
    struct LogEcho : public CustomLogger::LogListener
    {
        void newMessage (const CustomLogger::LogEvent& e) override
        {
            const auto level = e.type == "error" ? CustomLogger::Level::error
                             : e.type == "warning" ? CustomLogger::Level::warning
                                                   : CustomLogger::Level::info;
            std::cout << CustomLogger::formatLine (e.source, e.content, level) << std::endl;
            if (level == CustomLogger::Level::error)
                ++errors;
        }

        int errors = 0;
    };

    double processCpuSeconds()
    {
        rusage u {};
        getrusage (RUSAGE_SELF, &u);
        return (double) u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + (double) u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
    }

    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + t.tv_nsec / 1e9;
    }

    /** Every 20 ms, every channel's test value from the same triangle. */
    class Fader : public Thread
    {
    public:
        Fader() : Thread ("Fader") {}

        void run() override
        {
            Array<SubFixtureChannel*> channels;
            if (auto* brain = Brain::getInstanceWithoutCreating())
                for (auto* sf : brain->getAllSubFixtures())
                    channels.addArray (sf->channelsList);

            while (! threadShouldExit())
            {
                const double phase = std::fmod (Time::getMillisecondCounterHiRes(), 4000.0) / 4000.0;
                const double v = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
                for (auto* c : channels)
                    c->setTestValue (v);
                cpuSeconds = threadCpuSeconds();
                wait (20);
            }
        }

        std::atomic<double> cpuSeconds { 0.0 };
    };

    /** Runs the message loop for the time and prints what it cost. */
    void measure (double seconds, bool moving)
    {
        auto* brain = Brain::getInstanceWithoutCreating();
        const int universes = InterfaceManager::getInstance()->getDMXInterfaces().size();

        std::unique_ptr<Fader> fader;
        if (moving)
        {
            fader = std::make_unique<Fader>();
            fader->startThread();
        }
        pump (1000);   // settle

        const double fader0 = fader != nullptr ? fader->cpuSeconds.load() : 0.0;
        const double cpu0 = processCpuSeconds();
        const auto cycles0 = brain != nullptr ? brain->cycleCount.load() : 0;
        const double t0 = Time::getMillisecondCounterHiRes();

        pump ((int) (seconds * 1000.0));

        const double t1 = Time::getMillisecondCounterHiRes();
        const double cpu1 = processCpuSeconds();
        const auto cycles1 = brain != nullptr ? brain->cycleCount.load() : 0;
        const double fader1 = fader != nullptr ? fader->cpuSeconds.load() : 0.0;
        if (fader != nullptr)
            fader->stopThread (-1);

        const double wall = (t1 - t0) / 1000.0;
        const double process = 100.0 * (cpu1 - cpu0) / wall;
        const double faderShare = 100.0 * (fader1 - fader0) / wall;
        const double console = process - faderShare;
        std::cout << (moving ? "fade" : "idle") << ": universes " << universes
                  << ", jobs " << (brain != nullptr ? brain->getMultiThreadJobs() : 0)
                  << ", " << String (wall, 1) << " s, process " << String (process, 2) << " % of a core"
                  << ", fader " << String (faderShare, 2) << " %, console " << String (console, 2) << " %"
                  << " (" << String (universes > 0 ? console / universes : 0.0, 3) << " % per universe)"
                  << ", engine cycles/s " << String ((double) (cycles1 - cycles0) / wall, 1) << std::endl;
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

    /** Scans for the time on the real clock, then prints every row with
        its cells as the RDM panel shows them, by column title. */
    void scanRDM (double seconds)
    {
        RDMController controller;
        const auto now = [] { return Time::getMillisecondCounterHiRes(); };
        controller.startDiscovery (now());

        struct Ticker : public Timer
        {
            explicit Ticker (RDMController& c) : controller (c)   { startTimer ((int) RDMController::tickIntervalMs); }
            void timerCallback() override                        { controller.tick (Time::getMillisecondCounterHiRes()); }
            RDMController& controller;
        } ticker (controller);

        pump (roundToInt (seconds * 1000.0));
        ticker.stopTimer();

        const std::pair<int, const char*> fixed[] = { { RDMController::uidColumn, "UID" },
                                                      { RDMController::interfaceColumn, "Interface" },
                                                      { RDMController::universeColumn, "Universe" },
                                                      { RDMController::nodeIPColumn, "Node IP" } };
        Array<var> rows;
        for (int row = 0; row < controller.getNumDevices(); ++row)
        {
            auto* cells = new DynamicObject();
            for (auto& f : fixed)
                cells->setProperty (f.second, controller.getCellText (row, f.first));
            for (int pid : controller.getPIDColumns())
                cells->setProperty (RDMCatalogue::getPIDName (pid), controller.getCellText (row, RDMController::firstPIDColumn + pid));
            rows.add (var (cells));
        }

        auto* obj = new DynamicObject();
        var result (obj);
        obj->setProperty ("status", controller.getStatusText());
        obj->setProperty ("outputs", controller.getArtnetOutputs().size());
        obj->setProperty ("devices", rows);
        std::cout << JSON::toString (result, true) << std::endl;
    }

    /** Keeps the last frame of one source and counts them; lets go of the
        source if it vanishes. Locks: deviceLock before the device's own,
        frameLock inside the device's delivery. */
    struct NDIFrameKeeper : public NDIInputDevice::NDIInputListener,
                            public NDIManager::NDIManagerListener
    {
        void videoFrameReceived (const NDIVideoFrame& f) override
        {
            const ScopedLock sl (frameLock);
            ++frames;
            width = f.width;
            height = f.height;
            fourCC = f.fourCC;
            stride = f.stride;
            if (f.pixels != nullptr && f.stride > 0 && f.height > 0)
                bytes.replaceAll (f.pixels, (size_t) f.stride * (size_t) f.height);
        }

        void deviceInRemoved (NDIInputDevice* d) override
        {
            const ScopedLock sl (deviceLock);
            if (d == device)
                detach();
        }

        void detach()
        {
            const ScopedLock sl (deviceLock);
            if (device != nullptr)
                device->removeNDIInputListener (this);
            device = nullptr;
        }

        bool isConnected()
        {
            const ScopedLock sl (deviceLock);
            return device != nullptr && device->isConnected();
        }

        CriticalSection deviceLock, frameLock;
        NDIInputDevice* device = nullptr;
        int frames = 0, width = 0, height = 0, stride = 0;
        uint32 fourCC = 0;
        MemoryBlock bytes;
    };

    bool listenToNDI (double seconds, const File& file)
    {
        auto* manager = NDIManager::getInstance();
        if (manager == nullptr)
            return false;

        const auto deadline = Time::getMillisecondCounterHiRes() + seconds * 1000.0;
        while (manager->getSourceNames().isEmpty() && Time::getMillisecondCounterHiRes() < deadline)
            pump (20);

        auto* obj = new DynamicObject();
        var result (obj);
        NDIFrameKeeper keeper;
        manager->addNDIManagerListener (&keeper);
        {
            const ScopedLock sl (manager->sourcesLock);
            const ScopedLock dl (keeper.deviceLock);
            keeper.device = manager->sources.getFirst();
            if (keeper.device != nullptr)
            {
                keeper.device->addNDIInputListener (&keeper);
                obj->setProperty ("source", keeper.device->name);
            }
        }

        if (! obj->hasProperty ("source"))
        {
            obj->setProperty ("source", var());
        }
        else
        {
            const double start = Time::getMillisecondCounterHiRes();
            pump (roundToInt (seconds * 1000.0));

            // Stay until the device has closed its receiver, so its log line
            // is out before the step ends.
            {
                const ScopedLock dl (keeper.deviceLock);
                if (keeper.device != nullptr)
                    keeper.device->removeNDIInputListener (&keeper);
            }
            obj->setProperty ("seconds", roundToInt (Time::getMillisecondCounterHiRes() - start) / 1000.0);
            for (int i = 0; i < 100 && keeper.isConnected(); ++i)
                pump (20);
            pump (50);
        }

        manager->removeNDIManagerListener (&keeper);
        keeper.detach();

        const ScopedLock sl (keeper.frameLock);
        obj->setProperty ("frames", keeper.frames);
        if (keeper.frames > 0)
        {
            const char code[5] = { (char) (keeper.fourCC & 0xff), (char) ((keeper.fourCC >> 8) & 0xff),
                                   (char) ((keeper.fourCC >> 16) & 0xff), (char) (keeper.fourCC >> 24), 0 };
            obj->setProperty ("width", keeper.width);
            obj->setProperty ("height", keeper.height);
            obj->setProperty ("fourCC", String (code));
            obj->setProperty ("stride", keeper.stride);
        }
        std::cout << JSON::toString (result, true) << std::endl;

        if (keeper.frames > 0 && ! file.replaceWithData (keeper.bytes.getData(), keeper.bytes.getSize()))
        {
            std::cerr << "could not write " << file.getFullPathName() << std::endl;
            return false;
        }
        return true;
    }

    bool paste (const String& key, const File& file)
    {
        const auto* kind = LVEngine::findManagerKind (key);
        auto* manager = dynamic_cast<BaseManagerCore*> (kind != nullptr && kind->access.get != nullptr ? kind->access.get (true) : nullptr);
        if (manager == nullptr)
        {
            std::cerr << "no manager " << key << std::endl;
            return false;
        }

        const var data = SafeJSON::parse (file.loadFileAsString());
        if (data.isVoid() || manager->pasteBaseItemsFromData (data, true).isEmpty())
        {
            std::cerr << "nothing pasted from " << file.getFullPathName() << std::endl;
            return false;
        }
        return true;
    }

    bool printSelection (const String& key, int id)
    {
        auto* brain = Brain::getInstanceWithoutCreating();
        auto* group = key == "group" && brain != nullptr ? brain->getGroupById (id) : nullptr;
        if (group == nullptr)
        {
            std::cerr << "no " << key << " " << id << std::endl;
            return false;
        }

        group->selection.computeSelection();
        const ScopedLock sl (CommandSelectionManager::getSelectionLock());
        for (auto* sf : group->selection.computedSelectedSubFixtures)
            std::cout << (sf->parentFixture != nullptr ? sf->parentFixture->getID() : 0) << " " << sf->subId << std::endl;
        return true;
    }

    /** The project settings are no child of the engine: "/projectSettings/..." reaches them. */
    Controllable* findControllable (LVEngine& engine, const String& address)
    {
        const String settingsRoot = "/projectSettings/";
        if (address.startsWith (settingsRoot))
            if (auto* ps = ProjectSettings::getInstanceWithoutCreating())
                return ps->getControllableForAddress ("/" + address.substring (settingsRoot.length()));

        return engine.getControllableForAddress (address);
    }

    bool useAddress (LVEngine& engine, const String& step, const String& address, const String& value)
    {
        auto* c = findControllable (engine, address);
        if (c == nullptr)
        {
            std::cerr << "nothing at " << address << std::endl;
            return false;
        }

        if (step == "--trigger")
        {
            if (auto* t = dynamic_cast<Trigger*> (c))
            {
                t->trigger();
                return true;
            }
        }
        else if (auto* p = dynamic_cast<Parameter*> (c))
        {
            if (step == "--print")
            {
                std::cout << p->stringValue() << std::endl;
                return true;
            }
            const bool number = value.isNotEmpty() && value.containsOnly ("0123456789.-e+");
            p->setValue (value == "true" || value == "false" ? var (value == "true")
                         : number ? var (value.getDoubleValue()) : var (value));
            return true;
        }

        std::cerr << address << " is not a " << (step == "--trigger" ? "trigger" : "parameter") << std::endl;
        return false;
    }

    bool removeItem (LVEngine& engine, const String& address)
    {
        auto* item = dynamic_cast<BaseItem*> (engine.getContainerForAddress (address));
        if (item == nullptr)
        {
            std::cerr << "no item at " << address << std::endl;
            return false;
        }
        item->remove();
        pump (50);
        return true;
    }

    bool exportHTML (int cuelistId, const File& file)
    {
        auto* brain = Brain::getInstanceWithoutCreating();
        auto* cuelist = brain != nullptr ? brain->getCuelistById (cuelistId) : nullptr;
        if (cuelist == nullptr)
        {
            std::cerr << "no cuelist " << cuelistId << std::endl;
            return false;
        }
        return CuelistHTMLExport::writeToFile (*cuelist, file).wasOk();
    }

    int run (const StringArray& args)
    {
        LogEcho logEcho;   // outlives the engine, which deletes the logger
        auto engine = std::make_unique<LVEngine>();
        if (auto* logger = CustomLogger::getInstanceWithoutCreating())
            logger->addLogListener (&logEcho);
        engine->createMainSelectionManager();
        pump (50);

        const QuitSignalWatcher quitSignals ([] (int sig)
        {
            std::cout << "stopping on signal " << sig << std::endl;
            stopRequested = true;
        });

        bool ok = true;
        for (int i = 0; i < args.size() && ! stopRequested; ++i)
        {
            const String& a = args[i];
            if (a == "--ndi-listen")
            {
                if (i + 2 >= args.size() || args[i + 1].getDoubleValue() < 0)
                {
                    std::cerr << a << " needs SECONDS and a file" << std::endl;
                    return 2;
                }
                const double seconds = args[++i].getDoubleValue();
                ok = listenToNDI (seconds, File::getCurrentWorkingDirectory().getChildFile (args[++i])) && ok;
                continue;
            }

            if (a == "--wait-for-file")
            {
                if (i + 2 >= args.size())
                {
                    std::cerr << a << " needs a file and SECONDS" << std::endl;
                    return 2;
                }
                const File flag = File::getCurrentWorkingDirectory().getChildFile (args[++i]);
                const double end = Time::getMillisecondCounterHiRes() + 1000.0 * jmax (0.0, args[++i].getDoubleValue());
                while (! flag.exists() && ! stopRequested && Time::getMillisecondCounterHiRes() < end)
                    pump (20);
                if (! flag.exists() && ! stopRequested)
                {
                    std::cerr << "no " << flag.getFullPathName() << " in time" << std::endl;
                    ok = false;
                }
                continue;
            }

            if (a == "--paste" || a == "--print-selection" || a == "--set" || a == "--export-html")
            {
                if (i + 2 >= args.size())
                {
                    std::cerr << a << " needs two arguments" << std::endl;
                    return 2;
                }
                const String first = args[++i], second = args[++i];
                if (a == "--paste")
                    ok = paste (first, File::getCurrentWorkingDirectory().getChildFile (second)) && ok;
                else if (a == "--print-selection")
                    ok = printSelection (first, second.getIntValue()) && ok;
                else if (a == "--export-html")
                    ok = exportHTML (first.getIntValue(), File::getCurrentWorkingDirectory().getChildFile (second)) && ok;
                else
                    ok = useAddress (*engine, a, first, second) && ok;
                pump (50);
                continue;
            }
            if (a == "--trigger" || a == "--print" || a == "--wait" || a == "--remove")
            {
                if (i + 1 >= args.size())
                {
                    std::cerr << a << " needs an argument" << std::endl;
                    return 2;
                }
                const String arg = args[++i];
                if (a == "--wait")
                    pump (jmax (0, arg.getIntValue()));
                else if (a == "--remove")
                    ok = removeItem (*engine, arg) && ok;
                else
                    ok = useAddress (*engine, a, arg, {}) && ok;
                continue;
            }

            const bool takesFile = a == "--load" || a == "--import" || a == "--export" || a == "--save"
                                   || a == "--export-csv";
            const bool takesNumber = a == "--jobs" || a == "--idle" || a == "--fade"
                                     || a == "--artnet-port" || a == "--rdm-scan" || a == "--remote-control";
            if ((takesFile || takesNumber) && i + 1 >= args.size())
            {
                std::cerr << a << " needs " << (takesFile ? "a file" : "a number") << std::endl;
                return 2;
            }
            if (takesNumber)
            {
                const double n = args[++i].getDoubleValue();
                if (a == "--remote-control")
                {
                    auto* remote = OSCRemoteControl::getInstance();
                    remote->localPort->setValue ((int) n);
                    remote->enabled->setValue (true);
                    pump (50);
                }
                else if (a == "--artnet-port" || a == "--rdm-scan")
                {
                    if (a == "--rdm-scan")
                        scanRDM (jmax (0.0, n));
                    else if (auto* socket = ArtnetSocket::getInstance())
                        socket->setArtnetPort ((int) n);
                }
                else if (a == "--jobs")
                {
                    if (auto* brain = Brain::getInstanceWithoutCreating())
                        brain->setMultiThreadJobs ((int) n);
                }
                else
                {
                    measure (jmax (0.1, n), a == "--fade");
                }
                continue;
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
                const int errorsBefore = logEcho.errors;
                const bool imported = engine->exchange.importFile (f);
                pump (100);
                if (! imported || logEcho.errors > errorsBefore)
                {
                    std::cerr << "could not import " << f.getFullPathName() << std::endl;
                    ok = false;
                }
            }
            else if (a == "--select-all")
            {
                selectAll (*engine);
            }
            else if (a == "--export")
            {
                ok = engine->exchange.exportSelectionToFile (f).wasOk() && ok;
            }
            else if (a == "--export-csv")
            {
                ok = PatchCSVWriter::writeToFile (f).wasOk() && ok;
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

        if (auto* logger = CustomLogger::getInstanceWithoutCreating())
            logger->removeLogListener (&logEcho);
        engine.reset();
        // Views the engine keeps even headless (the cuelist sheet's rows)
        // start the UI timers, which go after the engine, as in the application.
        OndrelUITimers::deleteInstance();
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
