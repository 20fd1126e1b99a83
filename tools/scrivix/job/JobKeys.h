#pragma once

// The keys of a job file's objects (docs/job-format.md), spelled once for the loader that reads
// them and the writer that writes them, each object's in the order the format lists them.
namespace scrivix::job {

struct JobKeys {
    // The job.
    static constexpr char kGlobalData[] = "globalData";
    static constexpr char kTemplates[] = "templates";
    static constexpr char kPartTable[] = "partTable";
    static constexpr char kImportProfile[] = "importProfile";
    static constexpr char kEntity[] = "entity";

    // What several objects hold: a name, an output file and whether it may be replaced.
    static constexpr char kName[] = "name";
    static constexpr char kFile[] = "file";
    static constexpr char kOverwrite[] = "overwrite";

    // A property of a template.
    static constexpr char kValue[] = "value";
    static constexpr char kContext[] = "context";

    // The part-table section, and each of its logical parts.
    static constexpr char kLogicalParts[] = "logicalParts";
    static constexpr char kDefaultPartNames[] = "defaultPartNames";
    static constexpr char kGlobalProperties[] = "globalProperties";
    static constexpr char kKeyColumns[] = "keyColumns";
    static constexpr char kInjectedColumns[] = "injectedColumns";
    static constexpr char kAdditionalColumns[] = "additionalColumns";
    static constexpr char kFirstPartRow[] = "firstPartRow";
    static constexpr char kTable[] = "table";
    static constexpr char kTableSeparator[] = "tableSeparator";

    // A logical part whose table's first row names its columns, and each of its properties.
    static constexpr char kKeyProperties[] = "keyProperties";
    static constexpr char kCommentColumn[] = "commentColumn";
    static constexpr char kInjectedProperties[] = "injectedProperties";
    static constexpr char kAdditionalProperties[] = "additionalProperties";
    static constexpr char kLineColumn[] = "lineColumn";
    static constexpr char kColumn[] = "column";
    static constexpr char kMark[] = "mark";
    static constexpr char kDefault[] = "default";
    static constexpr char kWidth[] = "width";

    // The import-profile section.
    static constexpr char kStartRowNumber[] = "startRowNumber";
    static constexpr char kStartRowCondition[] = "startRowCondition";
    static constexpr char kStartAfter[] = "startAfter";
    static constexpr char kStartRowString[] = "startRowString";
    static constexpr char kEndRowNumber[] = "endRowNumber";
    static constexpr char kEndBefore[] = "endBefore";
    static constexpr char kEndRowCondition[] = "endRowCondition";
    static constexpr char kEndRowString[] = "endRowString";
    static constexpr char kTextDelimiters[] = "textDelimiters";
    static constexpr char kTextQualifier[] = "textQualifier";
    static constexpr char kFilterString[] = "filterString";
    static constexpr char kOtherDelimiter[] = "otherDelimiter";
    static constexpr char kColTranslations[] = "colTranslations";
    static constexpr char kGenerateSymbol[] = "generateSymbol";
    static constexpr char kSetFirstRowAsHeader[] = "setFirstRowAsHeader";
    static constexpr char kTreatConsecutiveAsOne[] = "treatConsecutiveAsOne";
    static constexpr char kPinNumAsPinName[] = "pinNumAsPinName";

    // The entity section, its cells, their ports and the ports' members.
    static constexpr char kCells[] = "cells";
    static constexpr char kSizedEntity[] = "sizedEntity";
    static constexpr char kPorts[] = "ports";
    static constexpr char kMsb[] = "msb";
    static constexpr char kLsb[] = "lsb";
    static constexpr char kSized[] = "sized";
    static constexpr char kMembers[] = "members";
    static constexpr char kVlogMode[] = "vlogMode";
    static constexpr char kDirection[] = "direction";
    static constexpr char kAssociated[] = "associated";
    static constexpr char kQualifiers[] = "qualifiers";
};

}  // namespace scrivix::job
