/*
 * Matches an address against a pattern by backtracking over UTF-32 copies of both strings, where
 * one index is one code point. Literals, '?' and '[' are consumed in a loop, while '*' and '{' try
 * their alternatives by recursive calls on the rest. The calls of one match share a budget, and a
 * match needs both strings to end together.
 */
namespace juce
{

namespace
{
    using Chars = std::u32string;

    // Matches pattern[p..] against address[a..]; '/' is never crossed by a wildcard.
    bool matchFrom (const Chars& pat, size_t p, const Chars& addr, size_t a, int& budget)
    {
        // Counts calls, not characters. The counter is passed by reference, so once it is spent
        // the branches still waiting fail too and the match ends as false.
        if (--budget < 0)
            return false;

        while (p < pat.size())
        {
            auto c = pat[p];

            if (c == '*')
            {
                while (p < pat.size() && pat[p] == '*')
                    ++p;
                // Tries the shortest span first; k == a lets the star match nothing. For "/a*c"
                // and "/abc", k goes from 2 to 3, where 'c' fits. The end of the address is tried
                // before giving up, so a trailing star can match an empty rest.
                for (size_t k = a; ; ++k)
                {
                    if (matchFrom (pat, p, addr, k, budget))
                        return true;
                    if (k >= addr.size() || addr[k] == '/')
                        return false;
                }
            }

            if (c == '?')
            {
                if (a >= addr.size() || addr[a] == '/')
                    return false;
                ++p; ++a;
                continue;
            }

            if (c == '[')
            {
                auto close = pat.find (']', p + 1);
                if (close == Chars::npos || a >= addr.size() || addr[a] == '/')
                    return false;
                size_t i = p + 1;
                bool negate = i < close && pat[i] == '!';
                if (negate)
                    ++i;
                bool found = false;
                for (; i < close; ++i)
                {
                    // A '-' makes a range only with a character on both sides before the ']', so
                    // in "[a-]" it is literal. The ends may come in either order.
                    if (i + 2 < close && pat[i + 1] == '-')
                    {
                        auto lo = std::min (pat[i], pat[i + 2]), hi = std::max (pat[i], pat[i + 2]);
                        found = found || (addr[a] >= lo && addr[a] <= hi);
                        i += 2;
                    }
                    else
                    {
                        found = found || addr[a] == pat[i];
                    }
                }
                if (found == negate)
                    return false;
                p = close + 1;
                ++a;
                continue;
            }

            if (c == '{')
            {
                auto close = pat.find ('}', p + 1);
                if (close == Chars::npos)
                    return false;
                size_t start = p + 1;
                for (;;)
                {
                    auto comma = pat.find (',', start);
                    auto end = (comma == Chars::npos || comma > close) ? close : comma;
                    auto option = pat.substr (start, end - start);
                    // An option that fits is not final: for "/{a,ab}c" and "/abc", "a" leaves "bc"
                    // and fails, then "ab" succeeds.
                    if (addr.compare (a, option.size(), option) == 0
                        && matchFrom (pat, close + 1, addr, a + option.size(), budget))
                        return true;
                    if (end == close)
                        return false;
                    start = end + 1;
                }
            }

            if (a >= addr.size() || addr[a] != c)
                return false;
            ++p; ++a;
        }

        return a == addr.size();
    }

    Chars toChars (const String& s)
    {
        Chars out;
        for (auto p = s.getCharPointer(); ! p.isEmpty(); ++p)
            out.push_back ((char32_t) *p);
        return out;
    }
}

bool OSCPatternMatcher::isPattern (const String& pattern)
{
    return pattern.containsAnyOf ("*?[]{}");
}

bool OSCPatternMatcher::matches (const String& pattern, const String& address)
{
    // The budget bounds the backtracking of hostile patterns such as "/*a*a*a*a*b".
    int budget = 100000;
    return matchFrom (toChars (pattern), 0, toChars (address), 0, budget);
}

} // namespace juce
