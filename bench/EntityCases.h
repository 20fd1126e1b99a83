#pragma once

// The entity writer's case: a cell of 10,000 buses of 10 bits, every bit selected, through LDIterator.

namespace bench {

void addEntityCases();

}  // namespace bench
