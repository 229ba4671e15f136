#pragma once

#include <cstdlib>

namespace juce
{

/** The absolute path of an existing file with every link resolved; empty
    when it does not exist (a dangling link included). */
inline String realPathOf (const File& file)
{
    if (file == File())
        return {};
    std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (file.getFullPathName().toRawUTF8(), nullptr), &std::free);
    return resolved != nullptr ? String::fromUTF8 (resolved.get()) : String();
}

/** True when the file, links resolved, is the folder or lies in it at any
    depth; false when either does not exist. */
inline bool liesWithinFolder (const File& file, const File& folder)
{
    const auto realFolder = realPathOf (folder);
    const auto real = realPathOf (file);
    if (realFolder.isEmpty() || real.isEmpty())
        return false;
    return real == realFolder || real.startsWith (realFolder.endsWithChar ('/') ? realFolder : realFolder + "/");
}

} // namespace juce
