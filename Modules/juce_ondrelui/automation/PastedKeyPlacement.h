#pragma once

namespace juce
{

/** Moves pasted keys of a curve or gradient so that the earliest one lands on
    the read position, keeping their spacing; keys of the list that a pasted
    group now covers are removed first. keyTime is the key's time parameter. */
template <class ManagerType, class KeyType>
void placePastedKeysAt (ManagerType& manager, const Array<KeyType*>& pasted,
                        float readPosition, FloatParameter* KeyType::* keyTime)
{
    float minTime = (pasted.getFirst()->*keyTime)->floatValue();
    for (auto* k : pasted)
        minTime = jmin (minTime, (k->*keyTime)->floatValue());

    const float offset = readPosition - minTime;

    if (pasted.size() > 1)
    {
        auto covered = manager.getKeysBetween ((pasted.getFirst()->*keyTime)->floatValue() + offset,
                                               (pasted.getLast()->*keyTime)->floatValue() + offset);
        covered.removeValuesIn (pasted);
        if (! covered.isEmpty())
            manager.removeItems (covered, true);
    }

    for (auto* k : pasted)
        (k->*keyTime)->setValue ((k->*keyTime)->floatValue() + offset);

    manager.reorderItems();
}

} // namespace juce
