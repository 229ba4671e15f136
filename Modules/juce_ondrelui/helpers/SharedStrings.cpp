namespace juce
{

namespace
{
    struct SharedStringTable
    {
        SpinLock lock;
        std::unordered_set<String> texts;
    };

    // Never destroyed: objects that outlive static destruction may still hold its texts.
    SharedStringTable& sharedStringTable()
    {
        static auto* table = new SharedStringTable();
        return *table;
    }
}

String SharedStrings::share (const String& text)
{
    if (text.isEmpty())
        return text;

    auto& table = sharedStringTable();
    const SpinLock::ScopedLockType sl (table.lock);
    return *table.texts.insert (text).first;
}

} // namespace juce
