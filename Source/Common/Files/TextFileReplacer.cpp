#include "TextFileReplacer.h"

using namespace juce;

Result TextFileReplacer::write (const File& file, const String& text, const String& logSource)
{
    auto fail = [&logSource]
    {
        NLOGERROR (logSource, errorText);
        return Result::fail (errorText);
    };

    if (file == File() || file.isDirectory() || ! file.getParentDirectory().createDirectory().wasOk())
        return fail();

    // The bytes live as long as this copy: a pointer into a temporary would dangle.
    const auto bytes = text.toUTF8();
    TemporaryFile temp (file);
    {
        FileOutputStream out (temp.getFile(), 32768);
        if (out.failedToOpen() || ! out.write (bytes.getAddress(), bytes.sizeInBytes() - 1))
            return fail();
        out.flush();
        if (out.getStatus().failed())
            return fail();
    }
    if (! temp.overwriteTargetFileWithTemporary())
        return fail();
    return Result::ok();
}
