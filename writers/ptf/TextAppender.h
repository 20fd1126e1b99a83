#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "BlockText.h"

// Appends to a text through a plain position, for the loops that write millions of small pieces:
// room is made once for a stretch of pieces whose sizes are known, and each piece is then copied in
// without a check of its own. The pieces gather in a small buffer of the appender's, which goes to
// the end of the text whenever it is full, so that the text grows by large appends only; close hands
// over the rest. An appender destroyed without close leaves the rest out, as on the way out of a
// failure. Nothing else may change the text while it is open.
class TextAppender {
public:
    // A run of blanks, or a short piece of a padded copy, is written whole and may run past the end
    // of what it adds: room for n bytes always has this many more behind it.
    static constexpr std::size_t slack = 32;
    // The longest piece that putPadded takes.
    static constexpr std::size_t paddedSize = 16;

    explicit TextAppender(std::string& text) : text(text), room(new char[bufferSize]), roomSize(bufferSize)
    {
        at = room.get();
        end = at + roomSize;
    }
    ~TextAppender() = default;
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;

    // Room for n more bytes.
    void makeRoom(std::size_t n)
    {
        if (static_cast<std::size_t>(end - at) < n + slack) {
            handOver(n);
        }
    }

    // Each of these writes into the room made before it.
    void put(char c) { *at++ = c; }
    void put(const char* bytes, std::size_t n)
    {
        copy(at, bytes, n);
        at += n;
    }
    // The first n bytes (at most paddedSize) of bytes, which has paddedSize bytes to read.
    void putPadded(const char* bytes, std::size_t n)
    {
        std::memcpy(at, bytes, paddedSize);
        at += n;
    }
    void putBlanks(int n)
    {
        if (n <= 0) {
            return;
        }
        if (static_cast<std::size_t>(n) <= slack) {
            static const char blanks[slack + 1] = "                                ";
            std::memcpy(at, blanks, slack);
        } else {
            std::memset(at, ' ', static_cast<std::size_t>(n));
        }
        at += n;
    }

    // The bytes of the text so far, those before the appender opened included.
    std::size_t size() const { return text.size() + static_cast<std::size_t>(at - room.get()); }
    // The text so far, whole, as characters ending in a NUL.
    const char* terminated()
    {
        flush();
        return text.c_str();
    }

    // Room for more bytes in the text's storage at once, an estimate as BlockText::makeRoom takes.
    void reserve(std::size_t more)
    {
        flush();
        BlockText::makeRoom(text, more);
    }

    // The rest goes to the text; the appender is done.
    void close()
    {
        if (room != nullptr) {
            flush();
            room.reset();
            at = end = nullptr;
        }
    }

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

    void flush()
    {
        text.append(room.get(), static_cast<std::size_t>(at - room.get()));
        at = room.get();
    }

    // The buffer goes to the text, and is made larger for a piece that would not fit it.
    void handOver(std::size_t n)
    {
        flush();
        if (n + slack > roomSize) {
            room.reset(new char[n + slack]);
            roomSize = n + slack;
            at = room.get();
        }
        end = at + roomSize;
    }

    std::string& text;
    std::unique_ptr<char[]> room;
    std::size_t roomSize;
    char* at;
    char* end;
};
