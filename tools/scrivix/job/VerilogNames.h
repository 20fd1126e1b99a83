#pragma once

#include <string>
#include <unordered_map>

namespace scrivix::job {

class JsonNode;

// The names of one scope of an entity file as its Verilog text holds them: the modules of the file,
// or the ports of one module. A job's name becomes its Verilog name by the data model's own name
// rules, applied as the entity writer applies them: a cell's name by the case rule alone, a port's
// name by the low-assertion rule and then the case rule. A name that becomes no Verilog name, or
// one that the scope holds already, is a fault of the job at the name.
class VerilogNames {
public:
    enum class Scope { Modules, Ports };

    explicit VerilogNames(Scope scope);

    // The name at node, a cell's in Modules and a port's in Ports; its Verilog name is taken in
    // this scope. Throws ToolError at node when the name is empty, holds "`" or is taken already.
    std::string take(const JsonNode& node);

private:
    // The text the entity writer writes for name: a plain or an escaped identifier.
    std::string writtenFormOf(const std::string& name) const;
    // The identifier Verilog reads in written: an escaped identifier without its "\" and its closing
    // blank, so that \A_B and A_B are one name, as Verilog holds them.
    static std::string identifierOf(const std::string& written);

    Scope scope;
    std::unordered_map<std::string, std::string> nameTaking;  // identifier -> the job's name
};

}  // namespace scrivix::job
