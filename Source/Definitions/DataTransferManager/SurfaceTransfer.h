#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

/** The data transfers whose source or target is a playback surface: the
    virtual button grid's cells ("virtualbutton", numbered from 1 row by row),
    the fader grid's columns ("virtualfadercol", by column number) and its
    elements ("virtualfaderelement", by cell number). Every surface is
    addressed on its grid's current page; a cell made to receive something is
    placed there. Message thread only (the data-transfer manager posts there). */
class SurfaceTransfer
{
public:
    static bool isSurface (const juce::String& kind);

    /** The ID of the cuelist that recording onto surface cell n fills: the one
        its cell plays, else a new one assigned to the cell. 0 when the grid
        has no such cell, -1 when the cell plays something else. */
    static int cuelistToRecordInto (const juce::String& surfaceKind, int cellNumber);

    /** The object of kind (cuelist, effect, carousel, mapper) with ID id put
        on the surface cell, column or element t, which is selected. False
        when the surface cannot play that kind (a column plays no mapper). */
    static bool assign (const juce::String& kind, int id, const juce::String& surfaceKind, int t);

    /** A copy of surface s on surface t (pairs of isCopyPair). */
    static void copy (const juce::String& sourceKind, int s, const juce::String& targetKind, int t);
    static bool isCopyPair (const juce::String& sourceKind, const juce::String& targetKind);

    /** Surface s moved onto t; false for a pair that does not move. */
    static bool move (const juce::String& sourceKind, int s, const juce::String& targetKind, int t);
    static void remove (const juce::String& kind, int id);
    /** Selects the surface object (made when missing); the caller shows the inspector. */
    static void edit (const juce::String& kind, int id);

private:
    SurfaceTransfer() = delete;
};
