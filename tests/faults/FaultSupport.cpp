/*
 * Supplies the fault tests with recognisable input data, the two writer calls they put under a
 * fault, and short text forms of the result. markedParts and fillMarkedProfile weave a marker into
 * the data, so that the text of one write can be told from that of another. writePartTable and
 * writeProfile each use a fresh status and return it through summaryOf, where an empty string
 * means no message and no failure.
 */
#include "FaultSupport.h"

#include <algorithm>
#include <filesystem>

#include "LBNameValue.h"
#include "LBString.h"
#include "LBTableEx.h"
#include "LDProfileFileWriter.h"
#include "LDPtfLogPart.h"
#include "LDPtfWriter.h"

namespace fs = std::filesystem;

// Takes just the first argument of each message: code 104 with the argument a/p.ptf on a failed
// status gives "104:a/p.ptf; failed".
std::string summaryOf(const LBStatus& status)
{
    std::string summary;
    for (int i = 0; i < status.getMessageCount(); ++i) {
        const LBMessage* message = status.getMessageAt(i);
        const char* text = message->getArgument(0);
        summary += (summary.empty() ? "" : "; ") + std::string(message->getCode()) + ":" + (text ? text : "(null)");
    }
    if (status.isFailed()) {
        summary += (summary.empty() ? "" : "; ") + std::string("failed");
    }
    return summary;
}

std::vector<std::string> entriesBelow(const std::string& folder)
{
    std::vector<std::string> entries;
    std::error_code error;
    const fs::path root(folder);
    // With an error_code the iterator does not throw on file system errors: a missing folder gives
    // an empty result, and an error on the way ends the loop with the entries found so far.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::unique_ptr<LBListOb> markedParts(const std::string& marker, int parts, int rows,
                                      const std::vector<std::string>& files)
{
    auto list = std::make_unique<LBListOb>(true, false, false);
    for (int p = 0; p < parts; ++p) {
        auto* part = new LDPtfLogPart(("PART_" + marker + "_" + std::to_string(p)).c_str());
        if (static_cast<std::size_t>(p) < files.size()) {
            part->setPtfFilename(files[static_cast<std::size_t>(p)].c_str());
        }
        auto* table = new LBTableEx();
        table->addRow({"", "", "VALUE", "TOL", "PART_NUMBER", "DESCR"});
        table->addRow({"", "", "", "5%", "", ""});
        table->addRow({"", "", "", "O", "", ""});
        for (int r = 0; r < rows; ++r) {
            const std::string n = std::to_string(r);
            table->addRow({"", r % 7 == 0 ? "note " + n : "", marker + n + "K", std::to_string(r % 10) + "%",
                           marker + "-" + n, r % 3 == 0 ? "THIN FILM " + n : ""});
        }
        part->setPartRowTable(table);
        // The ranges are column indexes from 0 with both ends included: 2 to 3 covers VALUE and
        // TOL, 4 is PART_NUMBER and 5 is DESCR.
        part->setKeyPropRange(2, 3);
        part->setInjectedPropRange(4, 4);
        part->setAddPropRange(5, 5);
        list->add(part);
    }
    return list;
}

void fillMarkedProfile(LBProfileFileInfo& info, const std::string& marker, int translations)
{
    info.startRowNumber = "2";
    info.textDelimiters = ",";
    info.textQualifier = "'";
    info.generateSymbol = true;
    auto* list = new LBListOb(true, false, false);
    for (int i = 0; i < translations; ++i) {
        const std::string n = std::to_string(i);
        list->add(new LBNameValue((marker + " column " + n).c_str(), (marker + " name " + n).c_str()));
    }
    // The old list is freed before its pointer is overwritten, so a record can be filled again.
    delete info.colTranslations;
    info.colTranslations = list;
}

std::string writePartTable(const std::string& path, bool overwrite, LBListOb& parts)
{
    LBStatus status;
    LDPtfWriter writer(&parts, nullptr);
    LBString target(path.c_str());
    // The table is written only once init has accepted the path; otherwise the status that init
    // leaves is the whole result.
    if (writer.init(&target, overwrite, &status)) {
        writer.writePtfFile(&status);
    }
    return summaryOf(status);
}

std::string writeProfile(const std::string& path, bool overwrite, LBProfileFileInfo& info)
{
    LBStatus status;
    LBString target(path.c_str());
    LDProfileFileWriter writer(&target, &info);
    writer.write(overwrite, &status);
    return summaryOf(status);
}
