#pragma once

#include <vector>

#include "KorvatExport.h"
#include "LBMessage.h"
#include "LBObject.h"

// The host's status: collects messages and a failed mark.
class KORVAT_API LBStatus : public LBObject {
public:
    LBStatus();
    LBStatus(const LBStatus&) = delete;
    LBStatus& operator=(const LBStatus&) = delete;
    ~LBStatus() override;  // deletes its messages

    void addMessage(LBMessage* message);  // takes the message; null is ignored
    void setFailed();                     // repeatable
    bool isFailed() const;
    int getMessageCount() const;
    const LBMessage* getMessageAt(int index) const;  // null outside

    const char* getClassName() const override;

private:
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4251)
#endif
    std::vector<LBMessage*> messages;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
    bool failed;
};
