#pragma once

#include <string>

#include "KorvatExport.h"
#include "LBObject.h"

// One numbered message for the host's status. The texts are copied; a null argument stays null.
class KORVAT_API LBMessage : public LBObject {
public:
    LBMessage(const char* domain, const char* code, const char* argument1, const char* argument2,
              const char* argument3);

    const char* getDomain() const;
    const char* getCode() const;
    // index 0 to 2; null for a null argument or an index outside
    const char* getArgument(int index) const;

    const char* getClassName() const override;

private:
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::string domain;
    std::string code;
    std::string arguments[3];
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    bool present[3];
};
