#pragma once

#include "Job.h"

// The host's process-wide settings that the writers read: the global data and the global template
// tree.
class HostGlobals {
public:
    // Replaces whatever the global data and the template tree held with the job's.
    static void install(const Job& job);

private:
    static void installTemplate(const Job::TemplateNode& templateNode);
};
