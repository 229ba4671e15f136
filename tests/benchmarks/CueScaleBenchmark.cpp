// Cues at scale: a USITT ASCII file of N cues, each with an up and a down
// time and two channel levels (two commands), imported through the
// Assistant as the "Import" trigger does, with its undo step; the project it
// gives saved as "Save" does, and opened again as "Open" does, over no rig or
// a rig of F RGB fixtures (170 to a DMX universe, each patched); one cue
// whose single "CHAN" line sets N channels (50,000 make a line of about
// 0.4 MB); and one whose single line gives N levels to four channels in turn
// (the cue keeps the last of each).
// Counters: "cues" imported or loaded, "KB/cue" the heap the cues hold
// (glibc's count of bytes in use, after minus before, over the cues),
// "MB RSS" the process's resident memory after the step, "MB peak" its
// peak during the step (VmHWM, reset before it) and "MB file" the size of
// the saved project.
// The console's singletons live once per process: run one case per process,
// e.g. --benchmark_filter=cuesImport/cues:2000
// cuesQuitWhileBackingUp: a quit right after a save, while the backup of
// the change before it is still with its writer (the longest a quit, "New"
// or "Open" waits): the time is the message thread's in the quit's decision;
// "was writing" is the share of rounds in which the writer still had it.
// cuesText: the project's saved text as the crash snapshot and the auto-save
// make it, in ProjectTextMaker's steps: the first after the import (every
// item's text made) or, edited:1, the next after one cue's text changed
// (the rest reused); "steps" and "longest step ms" are what the message
// thread gives it, "MB text" its size.

#include <benchmark/benchmark.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <malloc.h>

#include "LVEngine.h"
#include "Brain.h"
#include "Definitions/Assistant/Assistant.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Cuelist/CuelistManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "RgbRig.h"

namespace
{
    long cueScaleStatusKb (const char* key)
    {
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
        for (auto& l : lines)
            if (l.startsWith (key))
                return l.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
        return 0;
    }

    double cueScaleHeapBytes()
    {
        const auto m = mallinfo2();
        return (double) (m.uordblks + m.hblkhd);
    }

    /** Gives freed pages back and starts the peak anew. */
    void cueScaleResetPeak()
    {
        malloc_trim (0);
        juce::File ("/proc/self/clear_refs").replaceWithText ("5");
    }

    void cueScalePump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    /** One cue as a console exports it: number, times, two channel levels. */
    juce::String cueScaleShow (int cues)
    {
        juce::MemoryOutputStream out;
        out << "IDENT 3:0\nMANUFACTURER ETC\nCONSOLE Eos\nCLEAR ALL\n";
        for (int i = 1; i <= cues; ++i)
        {
            const int a = (i * 7) % 500 + 1;
            int b = (i * 13) % 500 + 1;
            if (b == a)
                b = a % 500 + 1;
            out << "CUE " << i << "\nUP 2\nDOWN 3\nCHAN " << a << "/" << (10 + i % 90) << " " << b << "/" << (5 + i % 95) << "\n";
        }
        out << "ENDDATA\n";
        return out.toString();
    }

    /** One cue whose one "CHAN" line sets channels 1 to n. */
    juce::String cueScaleLongLine (int channels)
    {
        juce::MemoryOutputStream out;
        out << "CUE 1\nCHAN";
        for (int c = 1; c <= channels; ++c)
            out << " " << c << "/" << (1 + c % 100);
        out << "\n";
        return out.toString();
    }

    /** One cue whose one "CHAN" line gives n levels to channels 1 to 4 in turn. */
    juce::String cueScaleRepeatedLine (int pairs)
    {
        juce::MemoryOutputStream out;
        out << "CUE 1\nCHAN";
        for (int k = 0; k < pairs; ++k)
            out << " " << (k % 4 + 1) << "@" << (k % 97 + 1);
        out << "\n";
        return out.toString();
    }

    struct CueScaleConsole
    {
        std::unique_ptr<LVEngine> engine;
        juce::TemporaryFile show { ".asc" }, project { ".vesk" };
    };

    /** A new project whose Assistant imports channel levels as intensities;
        null when this process already ran a case. */
    std::unique_ptr<CueScaleConsole> makeCueScaleConsole (benchmark::State& state, const juce::String& show)
    {
        static bool used = false;
        if (used || CuelistManager::getInstanceWithoutCreating() != nullptr)
        {
            state.SkipWithError ("needs a process of its own (see --benchmark_filter)");
            return nullptr;
        }
        used = true;

        auto console = std::make_unique<CueScaleConsole>();
        console->engine = std::make_unique<LVEngine>();
        console->engine->createNewSession();
        for (int i = 0; i < 100 && ChannelFamilyManager::getInstance()->items.isEmpty(); ++i)
            cueScalePump (20);
        Brain::getInstance()->stopEngine();

        auto* assistant = Assistant::getInstance();
        assistant->asciiIntensityChannel->setTargetContainer (ChannelFamilyManager::getInstance()->getChannelTypeByNames ("Dimmer", "Intensity"));
        console->show.getFile().replaceWithText (show);
        return console;
    }

    /** The benchmarks' rig of RGB fixtures on universes of their own. */
    void cueScaleRig (int fixtures)
    {
        if (fixtures <= 0)
            return;

        auto* type = lumivar::bench::addRgbFixtureType();
        const auto universes = lumivar::bench::addRgbUniverses (fixtures, [] { return (DMXDevice*) nullptr; });
        lumivar::bench::addRgbFixtures (FixtureManager::getInstance(), type, universes, fixtures, false);
    }

    Cuelist* cueScaleMain()     { return Brain::getInstance()->getCuelistById (1); }

    int cueScaleCount()
    {
        auto* cuelist = cueScaleMain();
        return cuelist != nullptr ? cuelist->cues.items.size() : 0;
    }

    void cueScaleMemory (benchmark::State& state)
    {
        state.counters["MB RSS"] = (double) cueScaleStatusKb ("VmRSS:") / 1024.0;
        state.counters["MB peak"] = (double) cueScaleStatusKb ("VmHWM:") / 1024.0;
    }

    void cueScaleReport (benchmark::State& state, double heapBefore)
    {
        const int cues = cueScaleCount();
        state.counters["cues"] = (double) cues;
        state.counters["KB/cue"] = cues > 0 ? (cueScaleHeapBytes() - heapBefore) / 1024.0 / cues : 0.0;
        cueScaleMemory (state);
        if (cues != (int) state.range (0))
            state.SkipWithError ("cues lost");
    }

    void cuesImport (benchmark::State& state)
    {
        auto console = makeCueScaleConsole (state, cueScaleShow ((int) state.range (0)));
        if (console == nullptr)
            return;

        cueScaleResetPeak();
        const double heapBefore = cueScaleHeapBytes();
        for (auto _ : state)
        {
            Assistant::getInstance()->importAsciiFile (console->show.getFile());
            // What the import posted (re-sorting, change messages) belongs to it.
            cueScalePump (50);
        }
        cueScaleReport (state, heapBefore);
    }

    /** The imported cues over the rig, as a project on disk when saved. */
    std::unique_ptr<CueScaleConsole> makeCueScaleProject (benchmark::State& state, bool saved)
    {
        auto console = makeCueScaleConsole (state, cueScaleShow ((int) state.range (0)));
        if (console == nullptr)
            return nullptr;

        cueScaleRig ((int) state.range (1));
        Assistant::getInstance()->importAsciiFile (console->show.getFile());
        cueScalePump (50);
        if (saved)
            console->engine->saveDocument (console->project.getFile());
        return console;
    }

    void cueScaleFileSize (benchmark::State& state, const juce::File& project)
    {
        state.counters["MB file"] = (double) project.getSize() / (1024.0 * 1024.0);
    }

    void cuesSave (benchmark::State& state)
    {
        auto console = makeCueScaleProject (state, false);
        if (console == nullptr)
            return;

        cueScaleResetPeak();
        bool written = true;
        for (auto _ : state)
            written = console->engine->saveDocument (console->project.getFile()).wasOk() && written;

        cueScaleFileSize (state, console->project.getFile());
        cueScaleMemory (state);
        if (! written)
            state.SkipWithError ("not saved");
    }

    void cuesLoad (benchmark::State& state)
    {
        auto console = makeCueScaleProject (state, true);
        if (console == nullptr)
            return;

        auto& engine = *console->engine;
        engine.createNewSession();
        cueScalePump (50);
        Brain::getInstance()->stopEngine();

        cueScaleResetPeak();
        const double heapBefore = cueScaleHeapBytes();
        for (auto _ : state)
        {
            engine.loadDocument (console->project.getFile());
            cueScalePump (50);
        }
        cueScaleFileSize (state, console->project.getFile());
        cueScaleReport (state, heapBefore);
    }

    void cuesText (benchmark::State& state)
    {
        auto console = makeCueScaleProject (state, false);
        if (console == nullptr)
            return;

        auto& maker = console->engine->textMaker;
        const bool edited = state.range (1) != 0;
        if (edited)
            maker.makeNow();

        cueScaleResetPeak();
        auto& cues = cueScaleMain()->cues.items;
        double longestStep = 0.0, text = 0.0;
        int steps = 0, round = 0;
        for (auto _ : state)
        {
            if (edited)
            {
                state.PauseTiming();
                cues[round % cues.size()]->cueText->setValue ("edit " + juce::String (round));
                ++round;
                state.ResumeTiming();
            }

            juce::ProjectTextMaker::Made made;
            while (made.text == nullptr)
            {
                const double start = juce::Time::getMillisecondCounterHiRes();
                made = maker.makeStep (juce::ProjectTextMaker::stepBudgetMs);
                longestStep = juce::jmax (longestStep, juce::Time::getMillisecondCounterHiRes() - start);
                ++steps;
            }
            text = (double) made.text->getSize();
        }

        state.counters["steps"] = (double) steps / (double) state.iterations();
        state.counters["longest step ms"] = longestStep;
        state.counters["MB text"] = text / (1024.0 * 1024.0);
        cueScaleMemory (state);
    }

    void cuesQuitWhileBackingUp (benchmark::State& state)
    {
        auto console = makeCueScaleProject (state, true);
        if (console == nullptr)
            return;

        auto& engine = *console->engine;
        auto& cues = cueScaleMain()->cues.items;
        double writing = 0.0;
        int round = 0;
        for (auto _ : state)
        {
            state.PauseTiming();
            cues[round % cues.size()]->cueText->setValue ("edit " + juce::String (round));
            ++round;
            // The writer is held until the save has been made: the backup is
            // with it when the save comes, and its outcome is still to come.
            engine.textWriter.pause();
            engine.timerCallback (juce::Engine::autosaveTimerID);
            for (int i = 0; i < 60000 && ! engine.textWriter.isBusy(); ++i)
                cueScalePump (1);
            engine.saveDocument (console->project.getFile());
            engine.textWriter.resume();
            writing += engine.textWriter.isBusy() ? 1.0 : 0.0;
            state.ResumeTiming();

            engine.saveIfNeededThen ([] (bool) {});

            state.PauseTiming();
            cueScalePump (50);
            state.ResumeTiming();
        }

        state.counters["was writing"] = writing / (double) state.iterations();
        cueScaleMemory (state);
    }

    void cueScaleImportOneLine (benchmark::State& state, const juce::String& show, int channels)
    {
        auto console = makeCueScaleConsole (state, show);
        if (console == nullptr)
            return;

        cueScaleResetPeak();
        for (auto _ : state)
        {
            Assistant::getInstance()->importAsciiFile (console->show.getFile());
            cueScalePump (50);
        }

        auto* main = cueScaleMain();
        auto* cue = main != nullptr ? main->cues.items.getFirst() : nullptr;
        const int commands = cue != nullptr ? cue->commands.items.size() : 0;
        state.counters["commands"] = (double) commands;
        state.counters["KB line"] = (double) console->show.getFile().getSize() / 1024.0;
        cueScaleMemory (state);
        if (commands != channels)
            state.SkipWithError ("levels lost");
    }

    void cuesImportLongLine (benchmark::State& state)
    {
        const int channels = (int) state.range (0);
        cueScaleImportOneLine (state, cueScaleLongLine (channels), channels);
    }

    void cuesImportRepeatedChannels (benchmark::State& state)
    {
        cueScaleImportOneLine (state, cueScaleRepeatedLine ((int) state.range (0)), 4);
    }
}

BENCHMARK (cuesImportLongLine)->ArgName ("channels")->Arg (5000)->Arg (50000)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (cuesImportRepeatedChannels)->ArgName ("pairs")->Arg (20480)->Arg (40960)->Arg (163840)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (cuesImport)->ArgName ("cues")->Arg (2000)->Arg (20000)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (cuesSave)->ArgNames ({ "cues", "fixtures" })->Args ({ 2000, 0 })->Args ({ 20000, 0 })->Args ({ 20000, 1632 })
    ->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (cuesLoad)->ArgNames ({ "cues", "fixtures" })->Args ({ 2000, 0 })->Args ({ 20000, 0 })->Args ({ 20000, 1632 })
    ->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK (cuesQuitWhileBackingUp)->ArgNames ({ "cues", "fixtures" })->Args ({ 2000, 0 })->Args ({ 20000, 0 })
    ->Iterations (3)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (cuesText)->ArgNames ({ "cues", "edited" })->Args ({ 2000, 0 })->Args ({ 20000, 0 })
    ->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (cuesText)->ArgNames ({ "cues", "edited" })->Args ({ 2000, 1 })->Args ({ 20000, 1 })
    ->Iterations (20)->Unit (benchmark::kMillisecond)->UseRealTime();
