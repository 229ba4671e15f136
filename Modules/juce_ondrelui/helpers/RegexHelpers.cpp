// GCC 12 reports false "may be used uninitialized" warnings inside
// libstdc++'s regex compiler when optimising sanitized builds.
#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <regex>

namespace juce
{

namespace RegexHelpersDetail
{
    // Wide strings hold whole code points here, so a pattern such as "." never
    // splits a multi-byte character into invalid UTF-8.
    static bool compileRegex (const String& pattern, std::wregex& result)
    {
        try
        {
            result.assign (pattern.toWideCharPointer(), std::regex_constants::ECMAScript);
            return true;
        }
        catch (const std::exception& e)
        {
            Logger::writeToLog ("RegexHelpers: invalid regular expression \"" + pattern + "\": " + e.what());
            return false;
        }
    }

    /** Searches [begin, end) as a text of its own; fills groups and returns the
        end of the match, or returns end with no groups. */
    static std::wstring::const_iterator searchOnce (const std::wregex& re,
                                                    std::wstring::const_iterator begin,
                                                    std::wstring::const_iterator end,
                                                    StringArray& groups)
    {
        groups.clear();
        try
        {
            std::wsmatch match;
            if (! std::regex_search (begin, end, match, re))
                return end;

            for (size_t i = 0; i < match.size(); ++i)
                groups.add (match[i].matched ? String (match[i].str().c_str()) : String());

            return match[0].second;
        }
        catch (const std::exception& e)
        {
            // Only resource limits of the matcher can end up here.
            Logger::writeToLog (String ("RegexHelpers: search failed: ") + e.what());
            groups.clear();
            return end;
        }
    }
}

StringArray RegexHelpers::getFirstMatch (const String& pattern, const String& text)
{
    using namespace RegexHelpersDetail;
    std::wregex re;
    if (! compileRegex (pattern, re))
        return {};

    const std::wstring wideText (text.toWideCharPointer());
    StringArray groups;
    searchOnce (re, wideText.cbegin(), wideText.cend(), groups);
    return groups;
}

Array<StringArray> RegexHelpers::getAllMatches (const String& pattern, const String& text)
{
    using namespace RegexHelpersDetail;
    Array<StringArray> result;

    std::wregex re;
    if (! compileRegex (pattern, re))
        return result;

    const std::wstring wideText (text.toWideCharPointer());
    StringArray groups;
    auto rest = searchOnce (re, wideText.cbegin(), wideText.cend(), groups);

    // An empty match would never move the scan forward.
    while (! groups.isEmpty() && groups[0].isNotEmpty())
    {
        result.add (groups);
        rest = searchOnce (re, rest, wideText.cend(), groups);
    }

    return result;
}

} // namespace juce

#if defined (__GNUC__) && ! defined (__clang__)
 #pragma GCC diagnostic pop
#endif
