#include "TextFileReplacer.h"

using namespace juce;

Result TextFileReplacer::write (const File& file, const String& text, const String& logSource)
{
    auto fail = [&logSource]
    {
        NLOGERROR (logSource, errorText);
        return Result::fail (errorText);
    };

    // The bytes live as long as this copy: a pointer into a temporary would dangle.
    const auto bytes = text.toUTF8();
    if (! FileReplacer::replaceWithBytes (file, bytes.getAddress(), bytes.sizeInBytes() - 1))
        return fail();
    return Result::ok();
}
