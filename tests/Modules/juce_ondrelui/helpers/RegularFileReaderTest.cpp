/*
 * Checks a bounded file read that passes each piece to a callback, which can end the read by
 * returning false. The outcome, the returned bytes and the number of callback calls must agree.
 */
#include <gtest/gtest.h>
#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/helpers/RegularFileReader.h>

using namespace juce;

TEST (RegularFileReader, ACheckSeesEveryPieceInOrderAndCanStopTheReadEarly)
{
    // Three and a half pieces of bytes that tell their place.
    const auto size = RegularFileReader::pieceBytes * 7 / 2;
    MemoryBlock content (size);
    // i * 7 alone repeats every 256 bytes; the i / 251 term shifts the pattern along the file, so
    // swapped or repeated pieces show up.
    for (size_t i = 0; i < size; ++i)
        static_cast<uint8*> (content.getData())[i] = (uint8) (i * 7 + i / 251);
    TemporaryFile temp;
    const File file = temp.getFile();
    ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));

    MemoryOutputStream seen;
    int pieces = 0;
    size_t largest = 0;
    MemoryBlock bytes;
    auto outcome = RegularFileReader::read (file, (int64) size, bytes, [&] (const char* piece, size_t n)
    {
        seen.write (piece, n);
        largest = jmax (largest, n);
        ++pieces;
        return true;
    });
    EXPECT_EQ (outcome, RegularFileReader::Outcome::read);
    EXPECT_EQ (bytes, content);
    EXPECT_EQ (seen.getMemoryBlock(), content);
    EXPECT_LE (largest, RegularFileReader::pieceBytes);
    EXPECT_GE (pieces, 4);

    // Refused at the first piece: nothing more is read, nothing handed back.
    pieces = 0;
    // ++pieces > 1 is false on the first call, so the first piece is refused. The block still
    // holds the earlier content, which must be cleared.
    outcome = RegularFileReader::read (file, (int64) size, bytes, [&] (const char*, size_t) { return ++pieces > 1; });
    EXPECT_EQ (outcome, RegularFileReader::Outcome::refused);
    EXPECT_EQ (pieces, 1);
    EXPECT_EQ (bytes.getSize(), 0u);

    // The size bound still comes first.
    pieces = 0;
    // The limit is one byte below the file size, so the callback must not run at all.
    outcome = RegularFileReader::read (file, (int64) size - 1, bytes, [&] (const char*, size_t) { ++pieces; return true; });
    EXPECT_EQ (outcome, RegularFileReader::Outcome::tooLarge);
    EXPECT_EQ (pieces, 0);
}
