/*
 * Rewrites port names in place for another domain. Each rule handles a single pair of domains and
 * reports whether the text changed; for other pairs, or a null name, it returns false and touches
 * nothing.
 */
#include "LDStrategyPort.h"

#include <cstddef>
#include <string>

#include "LBString.h"

namespace {

// Explicit ranges keep the test independent of the locale.
bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A letter or "_" first, then letters, digits, "_" and "$"; at least one character.
bool isSimpleVerilogIdentifier(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(text[0]);
    if (!isAsciiLetter(first) && first != '_') {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '_' && c != '$') {
            return false;
        }
    }
    return true;
}

// "\", the text with every byte outside "!" to "~" (bytes of multi-byte characters included) as
// "_", and the blank that ends an escaped identifier.
std::string escapedVerilogIdentifier(const std::string& text)
{
    std::string escaped;
    // Two extra bytes: the leading backslash and the closing blank.
    escaped.reserve(text.size() + 2);
    escaped += '\\';
    for (const char byte : text) {
        // Unsigned, so bytes above 127 compare as large values and not as negative ones.
        const auto c = static_cast<unsigned char>(byte);
        escaped += (c >= '!' && c <= '~') ? byte : '_';
    }
    escaped += ' ';
    return escaped;
}

std::string textOf(const LBString& name) { return std::string(name.getChar(), name.getByteLength()); }

void replaceText(LBString* name, const std::string& text) { *name = LBString(text.data(), text.size()); }

}  // namespace

bool LDStrategyPort::normalizeForAssertion(Domain from, Domain to, LBString* name)
{
    if (name == nullptr || from != DomainNone || to != DomainLogic) {
        return false;
    }
    std::string text = textOf(*name);
    if (text.empty() || text.back() != '*') {
        return false;
    }
    // Only the last "*" is replaced: RESET* becomes RESET_N, and A** becomes A*_N.
    text.pop_back();
    text += "_N";
    replaceText(name, text);
    return true;
}

bool LDStrategyPort::normalizeForCase(Domain from, Domain to, LBString* name)
{
    if (name == nullptr || from != DomainNone || to != DomainVerilog) {
        return false;
    }
    // Saved first because upperCase changes the name in place and the result depends on the
    // original.
    const std::string before = textOf(*name);
    name->upperCase();
    const std::string upper = textOf(*name);
    // Checked after upper-casing: clk becomes CLK and stays plain, while d<3> becomes \D<3> with a
    // blank at the end.
    if (!isSimpleVerilogIdentifier(upper)) {
        replaceText(name, escapedVerilogIdentifier(upper));
    }
    return textOf(*name) != before;
}
