/*
 * Shows one MIDI time code out of those the interfaces report. A 33 ms timer copies each
 * interface's name and count into a list and hands it to tick, which rebuilds the menu when the
 * names changed, chooses a source, stores the counts and writes the labels. The choice has to come
 * before the counts are stored, because "Auto" finds a moving interface by comparing the new
 * counts with the stored ones. A choice in the box just changes the selected name, and the next
 * tick shows its effect.
 */
#include "TimecodeView.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include <cmath>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (TimecodeView)

namespace
{
    const String timecodeViewNoTime ("--:--:--:--");
    const Colour timecodeViewRunning (Colours::white), timecodeViewStill (Colour (128, 128, 128));
}

TimecodeView::TimecodeView()
{
    sourceBox.setTextWhenNoChoicesAvailable ("No MIDI interface");
    sourceBox.addListener (this);
    addAndMakeVisible (sourceBox);

    for (auto* l : { &timeLabel, &statusLabel })
    {
        l->setJustificationType (Justification::centred);
        l->setColour (Label::textColourId, timecodeViewStill);
        addAndMakeVisible (l);
    }
    timeLabel.setText (timecodeViewNoTime, dontSendNotification);
    statusLabel.setText ("No timecode source", dontSendNotification);
    resized();
    startTimer (33);
}

TimecodeView::~TimecodeView()
{
    stopTimer();
    sourceBox.removeListener (this);
}

String TimecodeView::formatTimecode (int h)
{
    // An hour is 108000 frames and a minute 1800, so 109845 gives 1 hour, 61 % 60 = 1 minute, 3661
    // % 60 = 1 second and 15 frames: "01:01:01:15".
    return String::formatted ("%02d:%02d:%02d:%02d", h / 108000, (h / 1800) % 60, (h / 30) % 60, h % 30);
}

void TimecodeView::tickFromInterfaces()
{
    Array<Source> sources;
    if (auto* interfaces = InterfaceManager::getInstanceWithoutCreating())
        for (auto* midi : interfaces->getMIDIInterfaces())
            sources.add ({ midi->niceName, midi->currentTimecode.load() });
    tick (sources);
}

void TimecodeView::tick (const Array<Source>& sources)
{
    StringArray names;
    for (auto& s : sources)
        names.add (s.name);
    if (names != lastNames)
        rebuildSourceMenu (names);

    const int chosen = chooseSource (sources);
    for (auto& s : sources)
        lastTimecodes[s.name] = s.timecode;

    const String name = chosen >= 0 ? sources.getReference (chosen).name : String();
    if (name != shownSourceName)
    {
        // A new source starts its own stillness count. As -1 equals no count that gets as far as
        // the comparison in show, the source reads "running" at first, even when its count stands
        // still.
        stillTicks = 0;
        lastFrame = -1;
        shownSourceName = name;
    }
    show (chosen >= 0 ? &sources.getReference (chosen) : nullptr);
}

int TimecodeView::chooseSource (const Array<Source>& sources)
{
    if (selectedSourceName.isNotEmpty())
    {
        for (int i = 0; i < sources.size(); ++i)
            if (sources.getReference (i).name == selectedSourceName)
                return i;
        return -1;
    }

    // Auto: the last interface whose count moved since the previous tick...
    int moved = -1;
    for (int i = 0; i < sources.size(); ++i)
    {
        const auto it = lastTimecodes.find (sources.getReference (i).name);
        // An interface without a stored count is not taken as moved, so its first appearance can't
        // pull "Auto" away. When several move in one tick, the last in interface order wins.
        if (it != lastTimecodes.end() && it->second != sources.getReference (i).timecode)
            moved = i;
    }
    if (moved >= 0)
    {
        autoSourceName = sources.getReference (moved).name;
        return moved;
    }
    // ...else the one it settled on, else the first that has a count.
    for (int i = 0; i < sources.size(); ++i)
        if (sources.getReference (i).name == autoSourceName)
            return i;
    for (int i = 0; i < sources.size(); ++i)
        if (sources.getReference (i).timecode >= 0)
        {
            autoSourceName = sources.getReference (i).name;
            return i;
        }
    return -1;
}

void TimecodeView::show (const Source* source)
{
    auto showIn = [this] (const String& time, const String& status, Colour colour)
    {
        timeLabel.setText (time, dontSendNotification);
        statusLabel.setText (status, dontSendNotification);
        timeLabel.setColour (Label::textColourId, colour);
        statusLabel.setColour (Label::textColourId, colour);
    };

    if (source == nullptr)
    {
        showIn (timecodeViewNoTime, "No timecode source", timecodeViewStill);
        return;
    }
    if (source->timecode < 0)
    {
        showIn (timecodeViewNoTime, source->name + " - waiting", timecodeViewStill);
        return;
    }

    // The cap keeps the counter from overflowing while a source stands still for days.
    if (source->timecode == lastFrame)
        stillTicks = jmin (100000, stillTicks + 1);
    else
    {
        stillTicks = 0;
        lastFrame = source->timecode;
    }
    // With 15 ticks of 33 ms a source turns idle after about half a second without a new count.
    const bool running = stillTicks < runningTicks;
    showIn (formatTimecode (source->timecode), source->name + (running ? " - running" : " - idle"),
            running ? timecodeViewRunning : timecodeViewStill);
}

void TimecodeView::rebuildSourceMenu (const StringArray& names)
{
    sourceBox.clear (dontSendNotification);
    sourceBox.addItem ("Auto", 1);
    // ID 1 is "Auto", so name 0 gets ID 2. An unnamed interface is left out but still uses up its
    // index, which keeps ID - 2 equal to the index in names.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            sourceBox.addItem (names[i], i + 2);
    lastNames = names;

    // The choice is kept by name, so it survives interfaces being added or reordered. When its
    // name is gone, the box falls back to "Auto".
    const int at = selectedSourceName.isEmpty() ? -1 : names.indexOf (selectedSourceName);
    if (at < 0)
    {
        selectedSourceName.clear();
        sourceBox.setSelectedId (1, dontSendNotification);
    }
    else
    {
        sourceBox.setSelectedId (at + 2, dontSendNotification);
    }
}

void TimecodeView::comboBoxChanged (ComboBox* box)
{
    if (box != &sourceBox)
        return;
    if (sourceBox.getSelectedId() > 1)
        selectedSourceName = sourceBox.getText();
    else
        selectedSourceName.clear();
    shownSourceName.clear();
}

void TimecodeView::resized()
{
    auto r = getLocalBounds().reduced (2);
    r.setSize (jmax (0, r.getWidth()), jmax (0, r.getHeight()));
    sourceBox.setBounds (r.removeFromTop (jmin (24, r.getHeight())));
    statusLabel.setBounds (r.removeFromBottom (jmin (18, r.getHeight())));
    timeLabel.setBounds (r);

    // Text width grows with font height, so one measurement at height 10 is enough: with tw = 50
    // and 200 pixels of width, the height may reach 40, or the label's own height if that is less.
    // The lower bound of 1 prevents a division by zero.
    const float tw = jmax (1.0f, std::ceil (Font (10.0f).getStringWidthFloat ("00:00:00:00")));
    timeLabel.setFont (Font (jmin ((float) r.getHeight() * 10.0f / 10.0f, (float) r.getWidth() * 10.0f / tw)));
    statusLabel.setFont (Font (12.0f));
}
