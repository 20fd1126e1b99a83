#include "LineText.h"

#include <cstdio>

#include "ControlCharacters.h"
#include "JsonNode.h"

namespace scrivix::job {

std::size_t LineText::unwritableAt(std::string_view text)
{
    const std::size_t at = base::firstControlCharacter(text, "\t");
    return at < text.size() ? at : npos;
}

std::string LineText::problem(char unwritable, File file)
{
    const char* const files[] = {"a part table file", "an import profile", "a Verilog file"};
    std::string what;
    if (unwritable == '\n' || unwritable == '\r') {
        what = "a line break";
    } else {
        char code[32];
        std::snprintf(code, sizeof code, "the control character U+%04X", static_cast<unsigned char>(unwritable));
        what = code;
    }
    return what + ", which a line of " + files[static_cast<int>(file)] + " cannot hold";
}

std::string LineText::of(const JsonNode& node, File file)
{
    std::string text = node.text();
    const std::size_t at = unwritableAt(text);
    if (at != npos) {
        node.fail(problem(text[at], file));
    }
    return text;
}

}  // namespace scrivix::job
