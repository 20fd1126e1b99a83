/*
 * Defines the construction, copying and assignment of Scrivix, all defaulted.
 */
#include "Scrivix.h"

Scrivix::Scrivix() = default;

Scrivix::Scrivix(const Scrivix&) = default;

Scrivix& Scrivix::operator=(const Scrivix&) = default;
