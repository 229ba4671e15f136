#pragma once

namespace juce
{

/** One copy of each text that many objects of the tree hold alike: the name,
    short name and description of a parameter are the same in every fixture,
    and a String made from the same literal would otherwise be a new
    allocation in each. Texts are kept for the process's life, so only texts
    from a small set (the names the code gives) belong here, not names users
    type. Any thread may call. */
class SharedStrings
{
public:
    /** The shared copy of text (text itself the first time). */
    static String share (const String& text);

private:
    SharedStrings() = delete;
};

} // namespace juce
