/*
 * Keeps the channels of one mode in a map per DMX break and flattens them into one list without
 * gaps. Adding a channel removes those it overlaps, and the flattening relies on spans never
 * overlapping. The slots returned point at entries the layout owns, so it must outlive them and
 * take no more channels while they are in use.
 */
#include "GDTFModeLayout.h"

using namespace juce;

Result GDTFModeLayout::place (int dmxBreak, int64 firstAddress, Entry entry)
{
    const int bytes = jmax (1, entry.record.byteCount);

    if (dmxBreak < 1)
        return Result::fail (entry.label + " has DMX break " + String (dmxBreak) + ", breaks count from 1; channel skipped");

    if (firstAddress < 1 || firstAddress > slotsPerBreak - bytes + 1)
        return Result::fail (entry.label + " starts at DMX channel " + String (firstAddress) + " of break " + String (dmxBreak)
                             + ", outside 1 to " + String (slotsPerBreak - bytes + 1) + "; channel skipped");

    // Reached only after both checks, because operator[] creates the break and a refused channel
    // must not make isEmpty() false.
    auto& slots = breaks[dmxBreak];
    const int first = (int) firstAddress - 1;

    for (auto it = slots.begin(); it != slots.end();)
    {
        const int otherFirst = it->first;
        const int otherEnd = otherFirst + jmax (1, it->second.record.byteCount);

        if (otherFirst < first + bytes && first < otherEnd)
        {
            warnings.add (entry.label + " at DMX channel " + String (firstAddress) + " of break " + String (dmxBreak)
                          + " overlaps " + it->second.label + ", which is dropped");
            it = slots.erase (it);
        }
        else
        {
            ++it;
        }
    }

    slots[first] = std::move (entry);
    return Result::ok();
}

int GDTFModeLayout::getBreakFootprint (int dmxBreak) const
{
    const auto b = breaks.find (dmxBreak);
    if (b == breaks.end() || b->second.empty())
        return 0;

    // Spans never overlap, so the highest start also has the highest end: two bytes at slot 4 give
    // 6.
    const auto& last = *b->second.rbegin();
    return last.first + jmax (1, last.second.record.byteCount);
}

std::vector<GDTFModeLayout::Slot> GDTFModeLayout::layOut()
{
    std::vector<Slot> result;
    int base = 0;

    for (const auto& [number, slots] : breaks)
    {
        const int footprint = getBreakFootprint (number);

        if (base + footprint > maxTotalSlots)
        {
            errors.add ("DMX break " + String (number) + " would end at channel " + String (base + footprint)
                        + " of the fixture type, beyond " + String (maxTotalSlots) + "; its channels are skipped");
            // The base stays put, so a later, smaller break can still fit here.
            continue;
        }

        for (int s = 0; s < footprint;)
        {
            const auto found = slots.find (s);

            if (found == slots.end())
            {
                result.push_back ({ SlotKind::placeholder, nullptr, number, s + 1, base + s + 1 });
                ++s;
                continue;
            }

            const auto* entry = &found->second;
            const int bytes = jmax (1, entry->record.byteCount);
            result.push_back ({ SlotKind::channel, entry, number, s + 1, base + s + 1 });

            // The channel slot stands for two bytes: 3 bytes at address 2 give a channel at 2 and
            // a fine slot at 4.
            for (int extra = 2; extra < bytes; ++extra)
                result.push_back ({ SlotKind::fine, entry, number, s + extra + 1, base + s + extra + 1 });

            s += bytes;
        }

        base += footprint;
    }

    return result;
}
