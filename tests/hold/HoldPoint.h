#pragma once

#include <string>

// The test's side of the hold library (HoldShim.h): a process that writes a file through a
// temporary is held at one point of it, whatever the machine's load, and goes on only when the test
// lets it. A process started with exec gets the library preloaded (inExecChild); a forked child of
// a program that links the library arms it itself (inForkedChild).
//
//   HoldPoint hold(HoldPoint::Point::writing, ".parts.ptf.");
//   start the process (calling hold.inExecChild() in the child before exec)
//   if (hold.waitUntilHeld()) { kill(child, SIGTERM); }
//   hold.release();
//
// One process per hold point. The descriptors it talks through stay open across exec.
class HoldPoint {
public:
    enum class Point { made, writing, renaming, renamed };

    // The nth temporary (from 1) whose name starts with prefix.
    HoldPoint(Point point, const std::string& prefix, int nth = 1);
    ~HoldPoint();
    HoldPoint(const HoldPoint&) = delete;
    HoldPoint& operator=(const HoldPoint&) = delete;

    static const char* nameOf(Point point);

    // In a forked child that goes on without exec: the test's ends are closed, and the plan's text
    // is given for scrivixHoldArm.
    std::string inForkedChild();
    // In a forked child about to exec: its environment preloads the library with the plan.
    void inExecChild() const;
    // In the test after the fork: true once the process is held at the point; false when it ended
    // without reaching it. Waits for the one or the other, never for a time.
    bool waitUntilHeld();
    // The held process goes on; also when it has ended.
    void release();

private:
    std::string plan() const;

    Point point;
    std::string prefix;
    int nth;
    int held[2];  // the process writes, the test reads
    int go[2];    // the test closes its end to let the process go on
};
