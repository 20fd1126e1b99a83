// The appender that the part rows are written through: whatever the sizes of the pieces, the text
// ends up as the pieces appended one after the other.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextAppender.h"

namespace {

// One piece as the part rows hand it over: a copy of some bytes, a padded copy, blanks or a byte.
struct Piece {
    enum Kind { Bytes, Padded, Blanks, Byte } kind;
    std::string bytes;  // Bytes, Padded (padded to TextAppender::paddedSize), Byte
    int blanks = 0;     // Blanks
};

std::string expectedOf(const std::string& start, const std::vector<Piece>& pieces)
{
    std::string text = start;
    for (const Piece& piece : pieces) {
        text += piece.kind == Piece::Blanks ? std::string(piece.blanks > 0 ? piece.blanks : 0, ' ') : piece.bytes;
    }
    return text;
}

// Every size a copy takes a way of its own for, around the buffer's hand-over at 4096 bytes and far
// beyond it, runs of blanks shorter and longer than the constant run, and padded copies.
std::vector<Piece> mixedPieces()
{
    std::vector<Piece> pieces;
    for (int round = 0; round < 300; ++round) {
        const auto size = static_cast<std::size_t>(round % 19);
        pieces.push_back({Piece::Bytes, std::string(size, static_cast<char>('a' + round % 26))});
        pieces.push_back({Piece::Padded, std::string(static_cast<std::size_t>(round % 17), 'p')});
        pieces.push_back({Piece::Blanks, {}, round % 40 - 3});
        pieces.push_back({Piece::Byte, "|"});
    }
    pieces.push_back({Piece::Bytes, std::string(5000, 'L')});
    pieces.push_back({Piece::Blanks, {}, 9000});
    pieces.push_back({Piece::Bytes, std::string(4060, 'M')});
    for (int round = 0; round < 50; ++round) {
        pieces.push_back({Piece::Bytes, "tail-" + std::to_string(round)});
    }
    return pieces;
}

}  // namespace

TEST(TextAppender, TextIsThePiecesInOrderWhateverTheirSizes)
{
    for (const std::string& start : {std::string(), std::string("before\n"), std::string(70000, 's')}) {
        SCOPED_TRACE(start.size());
        const std::vector<Piece> pieces = mixedPieces();
        std::string text = start;
        TextAppender out(text);
        std::size_t expectedSize = start.size();
        for (const Piece& piece : pieces) {
            switch (piece.kind) {
            case Piece::Bytes:
                out.advance(TextAppender::put(out.room(piece.bytes.size()), piece.bytes.data(), piece.bytes.size()));
                expectedSize += piece.bytes.size();
                break;
            case Piece::Padded: {
                std::string padded = piece.bytes;
                padded.resize(TextAppender::paddedSize, '#');
                out.advance(TextAppender::putPadded(out.room(piece.bytes.size()), padded.data(), piece.bytes.size()));
                expectedSize += piece.bytes.size();
                break;
            }
            case Piece::Blanks:
                out.advance(TextAppender::putBlanks(
                    out.room(piece.blanks > 0 ? static_cast<std::size_t>(piece.blanks) : 0), piece.blanks));
                expectedSize += piece.blanks > 0 ? static_cast<std::size_t>(piece.blanks) : 0;
                break;
            case Piece::Byte:
                out.advance(TextAppender::put(out.room(1), piece.bytes[0]));
                ++expectedSize;
                break;
            }
            ASSERT_EQ(out.size(), expectedSize);
        }
        const std::string whole = expectedOf(start, pieces);
        EXPECT_EQ(std::string(out.terminated()), whole);
        out.advance(TextAppender::put(out.room(1), '!'));
        out.close();
        EXPECT_EQ(text, whole + "!");
    }
}

// Room asked for ahead keeps what was written and what follows.
TEST(TextAppender, RoomReservedAheadKeepsTheText)
{
    std::string text = "head:";
    TextAppender out(text);
    out.advance(TextAppender::put(out.room(3), "abc", 3));
    out.reserve(std::size_t{1} << 20);
    EXPECT_GE(text.capacity(), (std::size_t{1} << 20) + 8);
    out.advance(TextAppender::put(out.room(3), "def", 3));
    out.close();
    EXPECT_EQ(text, "head:abcdef");
}

// Without close, what is still in the appender's buffer is left out: the way out of a failure.
TEST(TextAppender, LeavesTheRestOutWithoutClose)
{
    std::string text = "kept";
    {
        TextAppender out(text);
        out.advance(TextAppender::put(out.room(4), "lost", 4));
    }
    EXPECT_EQ(text, "kept");
}
