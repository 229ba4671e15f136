/*
 * Turns version text into three numbers and a letter suffix and back, and orders two versions by
 * their numbers first, then by suffix.
 */
namespace juce
{

VersionRecord VersionRecord::fromString (const String& text)
{
    StringArray parts;
    parts.addTokens (text, ".", "\"");

    VersionRecord v;
    v.major = parts[0].getIntValue();
    v.minor = parts[1].getIntValue();

    const String third = parts[2];
    // For "1b99" both indices end at 1, giving patch 1, suffix "b" and number 99; "0rc2" gives 0,
    // "rc" and 2. Only lowercase letters count.
    int firstLetter = -1, lastLetter = -1;
    for (int i = 0; i < third.length(); ++i)
    {
        if (third[i] >= 'a' && third[i] <= 'z')
        {
            if (firstLetter < 0)
                firstLetter = i;
            lastLetter = i;
        }
    }

    if (firstLetter < 0)
    {
        v.patch = third.getIntValue();
        return v;
    }

    v.patch = third.substring (0, firstLetter).getIntValue();
    v.suffix = third.substring (firstLetter, lastLetter + 1);
    v.suffixNumber = third.substring (lastLetter + 1).getIntValue();
    return v;
}

String VersionRecord::toString() const
{
    String s;
    s << major << "." << minor << "." << patch;
    if (suffix.isNotEmpty())
        s << suffix << suffixNumber;
    return s;
}

bool VersionRecord::operator== (const VersionRecord& o) const
{
    return major == o.major && minor == o.minor && patch == o.patch
        && suffix == o.suffix && suffixNumber == o.suffixNumber;
}

bool VersionRecord::isOlderThan (const VersionRecord& o) const
{
    const int numbers[] = { major, minor, patch };
    const int others[] = { o.major, o.minor, o.patch };

    // 0: same numbers, 1: older numbers, -1: newer numbers.
    int order = 0;
    for (int i = 0; i < 3 && order == 0; ++i)
        if (numbers[i] != others[i])
            order = numbers[i] < others[i] ? 1 : -1;

    // A suffix other than "b" is compared only with its equal: 1.0.0x3 is not older than 1.0.1,
    // but it is older than 1.0.0x4.
    if (suffix.isNotEmpty() && suffix != "b")
    {
        if (o.suffix != suffix)
            return false;
        return order != 0 ? order > 0 : suffixNumber < o.suffixNumber;
    }

    if (order != 0)
        return order > 0;

    if (suffix.isEmpty())
        return false;

    // The numbers are the same and this one is a beta: it is older than whatever is not a beta, so
    // 1.0.1b99 comes before 1.0.1, and b98 before b99.
    return o.suffix != "b" || suffixNumber < o.suffixNumber;
}

} // namespace juce
