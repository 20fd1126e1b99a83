#pragma once

#include <memory>

#include "LBListOb.h"

namespace scrivix::host {

// Adds element to an owning list of the host libraries, which takes it only once it is in: when
// memory runs out on the way, the element goes, and nothing leaks. The element, now the list's.
template <typename Element>
Element* addOwned(LBListOb& list, std::unique_ptr<Element> element)
{
    list.add(element.get());
    return element.release();
}

}  // namespace scrivix::host
