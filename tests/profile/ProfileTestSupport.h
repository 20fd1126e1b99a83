#pragma once

#include <string>

#include "LBProfileFileInfo.h"

// The six comment lines and the three empty lines that open every profile file.
std::string profileHeader();

// The five lines that every body holds, for a record with every string empty and every flag false.
extern const char* const emptyRecordBody;

// Appends a column translation entry to the record's list.
void addTranslation(LBProfileFileInfo& record, const char* name, const char* value);

// The sample record of the profile file (tests/data/profile_sample.txt).
void fillSampleRecord(LBProfileFileInfo& record);

// A copy of the path with every "/" turned into "\".
std::string withBackslashes(std::string path);
