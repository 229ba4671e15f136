#pragma once

#include "Definitions/Common/ConsoleManager.h"
#include "VirtualFaderCol.h"
#include <atomic>
#include <unordered_map>

/** The project's virtual fader columns ("VirtualFaderCol", saved as
    "virtualFaderCol"), with the maps by address through which OSC commands
    and mappings reach one element: "above/P/C/N", "below/P/C/N",
    "rotary/P/C/N" and "fader/P/C", P being 0 for a column on all pages. Of
    two elements on one key the later column in the list wins; a lookup
    prefers the asked page over page 0.

    Threads: the maps are guarded by addressLock, a leaf (they are rebuilt
    outside it and swapped in). Elements are reached on the message thread
    only: a lookup from another thread posts itself there with its
    arguments, in arrival order, and resolves the element when it runs, so an
    element deleted meanwhile (a load, a clear, an undo) is never reached.
    While the Brain loads a rebuild only empties the maps; the engine
    rebuilds them once the load is done. */
class VirtualFaderColManager : public ConsoleManager<VirtualFaderCol>
{
public:
    VirtualFaderColManager();
    ~VirtualFaderColManager() override;

    LUMIVAR_DECLARE_SINGLETON (VirtualFaderColManager)

    void rebuildElementMap();

    /** The fader's applyValue with the same arguments; any thread. */
    void setFaderValue (int page, int col, float value, const juce::String& origin, int incrementIndex, bool isRelative);
    void setRotaryValue (int page, int col, int number, float value, const juce::String& origin, int incrementIndex, bool isRelative);
    /** Presses for exactly 1, releases for any other value; the origin is not used. Any thread. */
    void setAboveButtonValue (int page, int col, int number, float value, const juce::String& origin);
    void setBelowButtonValue (int page, int col, int number, float value, const juce::String& origin);

    /** The element by word ("fader", "rotary", "above", "below"), page,
        column and number (ignored for the fader), or null. */
    VirtualFaderSlider* getSliderAt (const juce::String& word, int page, int col, int number);
    VirtualFaderButton* getButtonAt (const juce::String& word, int page, int col, int number);

    /** The keys of the maps, sorted (for checks and diagnostics). */
    juce::StringArray getElementKeys();

    void onOwnParameterChanged (juce::Parameter*) override {}
    void onItemAdded (VirtualFaderCol* item, juce::var data) override;
    void onItemRemoved (VirtualFaderCol* item) override;

private:
    juce::CriticalSection addressLock;
    std::unordered_map<juce::String, VirtualFaderButton*> buttonsByAddress;
    std::unordered_map<juce::String, VirtualFaderSlider*> slidersByAddress;
    std::atomic<bool> destroying { false };

    void setButtonValue (const juce::String& word, int page, int col, int number, float value);
    void setSliderValue (const juce::String& word, int page, int col, int number, float value,
                         const juce::String& origin, int incrementIndex, bool isRelative);

    template <class T>
    T* find (const std::unordered_map<juce::String, T*>& map, const juce::String& word, int page, int col, int number);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VirtualFaderColManager)
};
