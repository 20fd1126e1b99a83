#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LBListOb.h"
#include "LBProfileFileInfo.h"
#include "LBStatus.h"

// Every message of a status as "CODE:TEXT", joined by "; ", and "failed" when it is marked so: a
// form that a child process can hand back to the test.
std::string summaryOf(const LBStatus& status);

// Every file, folder and link below folder, as sorted relative paths; links are listed, not followed.
std::vector<std::string> entriesBelow(const std::string& folder);

// A list of logical parts (owning them) of rows part rows each, whose texts carry marker, so that
// files written from lists of different markers differ in every block. Each part's file name is the
// matching entry of files (none when files is shorter).
std::unique_ptr<LBListOb> markedParts(const std::string& marker, int parts, int rows,
                                      const std::vector<std::string>& files = {});

// An import-settings record whose column translations (translations of them) carry marker.
void fillMarkedProfile(LBProfileFileInfo& info, const std::string& marker, int translations);

// Writes parts into path with the part-table writer (init with the path, then writePtfFile).
std::string writePartTable(const std::string& path, bool overwrite, LBListOb& parts);
// Writes the profile of info into path with the profile writer.
std::string writeProfile(const std::string& path, bool overwrite, LBProfileFileInfo& info);
