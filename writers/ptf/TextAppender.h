#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

// Appends to a text through a plain position, for the loops that write millions of small pieces:
// room is made once for a stretch of pieces whose sizes are known, and the pieces are then copied
// in through a position of the caller's own, without a check each; the position is handed back at
// the end of the stretch. The pieces gather in a small buffer of the appender's, which goes to the
// end of the text whenever it is full, so that the text grows by large appends only; close hands
// over the rest. An appender destroyed without close leaves the rest out, as on the way out of a
// failure. Nothing else may change the text while it is open.
class TextAppender {
public:
    // A run of blanks, or a short piece of a padded copy, is written whole and may run past the end
    // of what it adds: room for n bytes always has this many more behind it.
    static constexpr std::size_t slack = 32;
    // The longest piece that putPadded takes.
    static constexpr std::size_t paddedSize = 16;

    explicit TextAppender(std::string& text) : text(text), buffer(new char[bufferSize]), bufferRoom(bufferSize)
    {
        at = buffer.get();
        end = at + bufferRoom;
    }
    ~TextAppender() = default;
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;

    // Room for n more bytes, and the position where they go.
    char* room(std::size_t n)
    {
        if (static_cast<std::size_t>(end - at) < n + slack) {
            handOver(n);
        }
        return at;
    }
    // The position after a stretch of writes into the room.
    void advance(char* to) { at = to; }

    // Each of these writes at a position in room made before and gives the position after it.
    static char* put(char* to, char c)
    {
        *to = c;
        return to + 1;
    }
    static char* put(char* to, const char* bytes, std::size_t n)
    {
        copy(to, bytes, n);
        return to + n;
    }
    // The first n bytes (at most paddedSize) of bytes, which has paddedSize bytes to read.
    static char* putPadded(char* to, const char* bytes, std::size_t n)
    {
        std::memcpy(to, bytes, paddedSize);
        return to + n;
    }
    // n blanks, none for n below 1.
    static char* putBlanks(char* to, int n)
    {
        if (n <= 0) {
            return to;
        }
        if (static_cast<std::size_t>(n) <= slack) {
            static const char blanks[slack + 1] = "                                ";
            std::memcpy(to, blanks, slack);
        } else {
            std::memset(to, ' ', static_cast<std::size_t>(n));
        }
        return to + n;
    }

    // The bytes of the text so far, those before the appender opened included.
    std::size_t size() const { return text.size() + static_cast<std::size_t>(at - buffer.get()); }
    // The text so far, whole, as characters ending in a NUL.
    const char* terminated();

    // Room for more bytes in the text's storage at once, an estimate as BlockText::makeRoom takes.
    void reserve(std::size_t more);

    // The rest goes to the text; the appender is done.
    void close();

private:
    // Big enough for the pieces of a few part rows, and small enough that each hand-over is copied
    // by a plain loop of vector moves.
    static constexpr std::size_t bufferSize = 4096;

    // Copies n bytes to a place that does not overlap them; up to 16 bytes without a call.
    static void copy(char* to, const char* from, std::size_t n)
    {
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {
            char head[8];
            char tail[8];
            std::memcpy(head, from, 8);
            std::memcpy(tail, from + n - 8, 8);
            std::memcpy(to, head, 8);
            std::memcpy(to + n - 8, tail, 8);
        } else if (n >= 4) {
            char head[4];
            char tail[4];
            std::memcpy(head, from, 4);
            std::memcpy(tail, from + n - 4, 4);
            std::memcpy(to, head, 4);
            std::memcpy(to + n - 4, tail, 4);
        } else if (n > 0) {
            const char first = from[0];
            const char middle = from[n / 2];
            const char last = from[n - 1];
            to[0] = first;
            to[n / 2] = middle;
            to[n - 1] = last;
        }
    }

    void flush();

    // The buffer goes to the text, and is made larger for a piece that would not fit it.
    void handOver(std::size_t n);

    std::string& text;
    std::unique_ptr<char[]> buffer;
    std::size_t bufferRoom;
    char* at;
    char* end;
};
