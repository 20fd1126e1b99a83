/*
 * Maps each name of a job to the identifier Verilog will read for it, and refuses a second name
 * that lands on the same identifier. A name passes from take through writtenFormOf and
 * identifierOf into nameTaking, so whether it is accepted depends on the names taken earlier by
 * the same object.
 */
#include "VerilogNames.h"

#include "JsonNode.h"
#include "LBString.h"
#include "LDDomain.h"
#include "LDStrategyPort.h"

namespace scrivix::job {

VerilogNames::VerilogNames(Scope scope) : scope(scope) {}

std::string VerilogNames::take(const JsonNode& node)
{
    const std::string name = node.text();
    if (name.empty()) {
        node.fail("expected a name, not an empty string");
    }
    // The preprocessor reads "`" as the start of a compiler directive or macro, even inside an
    // escaped identifier, so such a name would not stay itself.
    if (name.find('`') != std::string::npos) {
        node.fail("a name cannot hold \"`\": Verilog reads it as a compiler directive");
    }
    const std::string identifier = identifierOf(writtenFormOf(name));
    // On a clash emplace leaves the earlier entry in place, so taken->second is the first job name
    // and the message can quote it.
    const auto [taken, isNew] = nameTaking.emplace(identifier, name);
    if (!isNew) {
        const char* kind = scope == Scope::Modules ? "cell" : "port";
        node.fail(std::string(kind) + " \"" + taken->second + "\" already has the Verilog name " + identifier);
    }
    return name;
}

std::string VerilogNames::writtenFormOf(const std::string& name) const
{
    LBString written(name.data(), name.size());
    if (scope == Scope::Ports) {
        LDStrategyPort::normalizeForAssertion(DomainNone, DomainLogic, &written);
    }
    LDStrategyPort::normalizeForCase(DomainNone, DomainVerilog, &written);
    return std::string(written.getChar(), written.getByteLength());
}

std::string VerilogNames::identifierOf(const std::string& written)
{
    // With fewer than two characters the text is returned whole, so a lone backslash is not cut.
    // The five characters "\A_B " give the three from index 1, "A_B".
    if (written.size() >= 2 && written.front() == '\\' && written.back() == ' ') {
        return written.substr(1, written.size() - 2);
    }
    return written;
}

}  // namespace scrivix::job
