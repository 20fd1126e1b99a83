/*
 * Lets a test stop another process at a chosen point of its file work. Two pipes join them: a byte
 * on held reports the stop, the closing of go ends it. The process learns its pipe ends from
 * plan(), after a fork or through an exec; only once it has started may the test call
 * waitUntilHeld() and then release().
 */
#include "HoldPoint.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

void closeOnce(int& descriptor)
{
    if (descriptor >= 0) {
        ::close(descriptor);
        // Marks it closed, so release() and the destructor can repeat the call.
        descriptor = -1;
    }
}

// The test's own ends are closed on exec; the process's ends are inherited.
void makePipe(int (&ends)[2], int testsEnd)
{
    if (::pipe(ends) != 0 || ::fcntl(ends[testsEnd], F_SETFD, FD_CLOEXEC) != 0) {
        throw std::runtime_error("HoldPoint: no pipe");
    }
}

}  // namespace

HoldPoint::HoldPoint(Point point, const std::string& prefix, int nth) : point(point), prefix(prefix), nth(nth)
{
    makePipe(held, 0);
    makePipe(go, 1);
}

HoldPoint::~HoldPoint()
{
    for (int* descriptor : {&held[0], &held[1], &go[0], &go[1]}) {
        closeOnce(*descriptor);
    }
}

const char* HoldPoint::nameOf(Point point)
{
    switch (point) {
    case Point::made:
        return "made";
    case Point::writing:
        return "writing";
    case Point::renaming:
        return "renaming";
    case Point::renamed:
        return "renamed";
    }
    return "";
}

std::string HoldPoint::plan() const
{
    // With nth 1, held[1] 4 and go[0] 5: "made 1 4 5 .parts.ptf.".
    return std::string(nameOf(point)) + " " + std::to_string(nth) + " " + std::to_string(held[1]) + " " +
           std::to_string(go[0]) + " " + prefix;
}

std::string HoldPoint::inForkedChild()
{
    closeOnce(held[0]);
    // Without an exec, close-on-exec does nothing; a copy kept here would hide the test's release.
    closeOnce(go[1]);
    return plan();
}

void HoldPoint::inExecChild() const
{
    ::setenv("LD_PRELOAD", SCRIVIX_HOLD_LIBRARY, 1);
    ::setenv("SCRIVIX_HOLD", plan().c_str(), 1);
    // A program built with AddressSanitizer wants its run time first of the libraries; the hold
    // library comes before it and hands every call on.
    const char* options = ::getenv("ASAN_OPTIONS");
    const std::string asan = std::string(options != nullptr ? options : "") + ":verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
}

bool HoldPoint::waitUntilHeld()
{
    // While the test keeps this end open, a process that dies early gives no end of file and the
    // read blocks forever.
    closeOnce(held[1]);
    closeOnce(go[0]);
    char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(held[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
}

void HoldPoint::release()
{
    closeOnce(held[1]);
    closeOnce(go[0]);
    // Nothing is written: the reader of go[0] sees end of file.
    closeOnce(go[1]);
}
