/*
 * Walks both names in step, folding case only where characters differ, so no upper-case copies are
 * made.
 */
namespace juce
{

int ControllableComparator::compareElements (Controllable* a, Controllable* b)
{
    auto pa = a->niceName.getCharPointer();
    auto pb = b->niceName.getCharPointer();

    for (;;)
    {
        const juce_wchar ca = pa.getAndAdvance();
        const juce_wchar cb = pb.getAndAdvance();

        if (ca == 0 && cb == 0)
            return 0;

        if (ca != cb)
        {
            // For "Ab" and "abc", 0 meets 'C' here, giving -1 before either pointer passes its
            // terminator.
            const juce_wchar ua = CharacterFunctions::toUpperCase (ca);
            const juce_wchar ub = CharacterFunctions::toUpperCase (cb);
            if (ua != ub)
                return ua < ub ? -1 : 1;
        }
    }
}

ControllableComparator& ControllableComparator::getShared()
{
    // Built on the first call; one instance suffices because comparing keeps no state.
    static ControllableComparator shared;
    return shared;
}

} // namespace juce
