#pragma once

// The syntax of a part table file: every text that the part-table writer writes of its own around
// the host's names and values, the settings that choose its two marks and their defaults, and what
// its measuring pass counts. The writer's units write the file with these, and the command-line
// host's reader reads it with them, so that the format is spelled here alone; the layout rules of a
// logical-part block, which count with these texts, are PtfLayout.h's. Internal: neither installed
// nor exported; its folder holds these two headers and nothing else, so that the reader sees no
// writer.
namespace PtfSyntax {

// The separation character encloses names and values, and the delimiter separates the entries of
// a section: texts of any length, used whole. The host's global data may set them under these
// keys; an empty or missing setting leaves the default.
inline constexpr char kSeparationCharKey[] = "ZNT/Import/Csv/PtfSeparationChar";
inline constexpr char kDelimiterCharKey[] = "ZNT/Import/Csv/PtfDelimiterChar";
inline constexpr char kDefaultSeparationChar[] = "'";
inline constexpr char kDefaultDelimiterChar[] = "|";

// The file's first line and its last line, each followed by an empty line; the blocks stand
// between them.
inline constexpr char kFileHeader[] = "FILE_TYPE = MULTI_PHYS_TABLE;";
inline constexpr char kFileEnd[] = "END.";

// What the two kinds of PART block share. A block opens with its PART line, "PART " and the part
// name, and ends with END_PART. Its header line stands between two separator lines, runs from ":"
// to ";" and holds " = " before the injected entries; in a logical-part block's part rows, " = "
// stands before the injected entries too.
inline constexpr char kPartLineOpen[] = "PART ";
// "{", 88 "=" and "}": 90 characters.
inline constexpr char kSeparatorLine[] =
    "{========================================================================================}";
inline constexpr char kHeaderOpen[] = ":";
inline constexpr char kInjectedOpen[] = " = ";
inline constexpr char kHeaderClose[] = ";";
inline constexpr char kEndPart[] = "END_PART";
// A header entry of an optional key property is followed by "(OPT", then "=", its default enclosed
// in separation characters and ")", or ")" alone where a logical part's property has no default.
inline constexpr char kOptionalOpen[] = "(OPT";
inline constexpr char kOptionalDefault[] = "=";
inline constexpr char kOptionalClose[] = ")";

// A logical-part block. Its PART line always encloses the part name in "'", whatever the separation
// character. A global property line is the name, " = ", the value and one blank, as stored.
inline constexpr char kPartNameQuote[] = "'";
inline constexpr char kGlobalAssign[] = " = ";
inline constexpr char kGlobalLineClose[] = " ";
// A part row starts with a blank; a comment follows the last key entry as " (~", the comment and
// ")"; the additional properties follow the key and injected sections after ": ", each further one
// after ", ", each its name, " = " and its value enclosed in separation characters.
inline constexpr char kRowOpen = ' ';
inline constexpr char kCommentOpen[] = " (~";
inline constexpr char kCommentClose = ')';
inline constexpr char kAdditionalOpen[] = ": ";
inline constexpr char kAdditionalNext[] = ", ";
inline constexpr char kAdditionalAssign[] = " = ";

// What the measuring pass of a logical-part block counts (PtfLayout.h holds its rules): the room
// a key or injected column gets beyond its longest measured text; the mark that, in either case,
// makes a key property optional, whose name is then measured with kOptionalMeasured and its
// default; and the marks that the last key column's text is measured with around the comment.
inline constexpr int kColumnRoom = 3;
inline constexpr char kOptionalMark[] = "O";
inline constexpr char kOptionalMeasured[] = "(OPT = ";
inline constexpr char kMeasuredCommentMarks[] = "(~)";

// A default part block comes from the host's property template, the children of this node of its
// global template tree. A template property's context says where in the block it goes, compared
// whole and without regard to case: a global property line of its own, an entry of the header's key
// section, an entry of its injected section, or an entry of both (its value then only in the key
// section). A property of any other context is left out.
inline constexpr char kPropertyTemplatePath[] = "ZNT/Ptf/PtfProperty";
inline constexpr char kGlobalContext[] = "1";
inline constexpr char kKeyContext[] = "0";
inline constexpr char kInjectedContext[] = "2";
inline constexpr char kKeyAndInjectedContext[] = "3";
// Its PART line encloses the part name in separation characters. A global property line is the
// name, "=" and the value, bare, also when the value is empty. The entries of a header section
// after the first are each preceded by a blank, the delimiter and a blank, and the header line
// always holds " = ", also without injected entries, and ends with a blank and ";". Its last line,
// END_PART, follows an empty line, and no empty line follows it.
inline constexpr char kDefaultGlobalAssign[] = "=";
inline constexpr char kDefaultEntryGap[] = " ";
inline constexpr char kDefaultHeaderClose[] = " ;";

}  // namespace PtfSyntax
