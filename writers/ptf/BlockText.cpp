/*
 * Reserves capacity ahead of appends; a failed reservation leaves the text unchanged.
 */
#include "BlockText.h"

#include <new>
#include <stdexcept>

void BlockText::makeRoom(std::string& text, std::size_t more)
{
    // Testing by subtraction keeps a huge request from wrapping round to a small sum.
    const std::size_t needed = more <= text.max_size() - text.size() ? text.size() + more : text.max_size();
    if (needed > text.capacity()) {
        try {
            text.reserve(needed > 2 * text.capacity() ? needed : 2 * text.capacity());
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }
}
