/*
 * Keeps a message's texts as strings, with one mark per argument that tells a null argument from
 * an empty one.
 */
#include "LBMessage.h"

LBMessage::LBMessage(const char* domain, const char* code, const char* argument1, const char* argument2,
                     const char* argument3)
    : domain(domain != nullptr ? domain : ""), code(code != nullptr ? code : ""), present{}
{
    const char* given[3] = {argument1, argument2, argument3};
    for (int i = 0; i < 3; ++i) {
        present[i] = given[i] != nullptr;
        if (present[i]) {
            arguments[i] = given[i];
        }
    }
}

const char* LBMessage::getDomain() const { return domain.c_str(); }

const char* LBMessage::getCode() const { return code.c_str(); }

const char* LBMessage::getArgument(int index) const
{
    // The range is tested before present is read. An argument given as "" is present and comes
    // back as "", not as null.
    if (index < 0 || index >= 3 || !present[index]) {
        return nullptr;
    }
    return arguments[index].c_str();
}

const char* LBMessage::getClassName() const { return "LBMessage"; }
