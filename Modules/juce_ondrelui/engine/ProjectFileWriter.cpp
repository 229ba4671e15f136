namespace juce
{

ProjectFileWriter::WriteResult ProjectFileWriter::writeWith (const File& target, const std::function<bool (OutputStream&)>& writer)
{
    WriteResult result;

    if (target == File())
        return { Outcome::couldNotOpen, "no file given" };

    const auto folder = target.getParentDirectory();
    if (const auto r = folder.createDirectory(); r.failed())
        return { Outcome::couldNotOpen, r.getErrorMessage() };

    // Deletes the sibling on every path that does not rename it.
    TemporaryFile temp (target, TemporaryFile::useHiddenFile);

    {
        FileOutputStream out (temp.getFile(), streamBufferSize);
        if (out.failedToOpen())
            return { Outcome::couldNotOpen, out.getStatus().getErrorMessage() };

        const bool streamed = writer (out);
        out.flush();

        if (out.getStatus().failed())
            return { Outcome::writeFailed, out.getStatus().getErrorMessage() };

        // A short write (a full disk, a size limit) leaves the stream's status
        // untouched: only the size on disk tells.
        if (! streamed || temp.getFile().getSize() != out.getPosition())
            return { Outcome::writeFailed, "only " + String (temp.getFile().getSize()) + " of " + String (out.getPosition()) + " bytes could be written" };
    }

    // rename replaces the target in one step: never a moment without a file.
    if (std::rename (temp.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return { Outcome::replaceFailed, String (std::strerror (errno)) };

    return result;
}

ProjectFileWriter::WriteResult ProjectFileWriter::writeJSON (const File& target, const var& data, bool allOnOneLine)
{
    return writeWith (target, [&] (OutputStream& out)
    {
        JSON::writeToStream (out, data, allOnOneLine, 15);
        return true;
    });
}

ProjectFileWriter::WriteResult ProjectFileWriter::copyFile (const File& source, const File& target)
{
    FileInputStream in (source);
    if (in.failedToOpen())
        return { Outcome::couldNotOpen, in.getStatus().getErrorMessage() };

    return writeWith (target, [&] (OutputStream& out)
    {
        return out.writeFromInputStream (in, -1) == source.getSize();
    });
}

} // namespace juce
