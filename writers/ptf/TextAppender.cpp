/*
 * Pending buffer bytes reach the text through flush, which runs before the text is read, enlarged
 * or closed.
 */
#include "TextAppender.h"

#include "BlockText.h"

const char* TextAppender::terminated()
{
    flush();
    return text.c_str();
}

void TextAppender::reserve(std::size_t more)
{
    flush();
    BlockText::makeRoom(text, more);
}

void TextAppender::close()
{
    if (buffer != nullptr) {
        flush();
        buffer.reset();
        at = end = nullptr;
    }
}

void TextAppender::flush()
{
    text.append(buffer.get(), static_cast<std::size_t>(at - buffer.get()));
    at = buffer.get();
}

void TextAppender::handOver(std::size_t n)
{
    flush();
    // The buffer is already empty, so replacing it loses nothing; with 4096 bytes of room, n =
    // 4065 is the first to need it.
    if (n + slack > bufferRoom) {
        buffer.reset(new char[n + slack]);
        bufferRoom = n + slack;
        at = buffer.get();
    }
    end = at + bufferRoom;
}
