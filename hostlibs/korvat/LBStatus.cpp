/*
 * Gathers messages in order of arrival. The failed mark is independent of them: adding a message
 * does not set it.
 */
#include "LBStatus.h"

LBStatus::LBStatus() : failed(false) {}

LBStatus::~LBStatus()
{
    // Every entry is deleted, so a message must come from new and be added only once, to one
    // status.
    for (LBMessage* message : messages) {
        delete message;
    }
}

void LBStatus::addMessage(LBMessage* message)
{
    if (message != nullptr) {
        messages.push_back(message);
    }
}

void LBStatus::setFailed() { failed = true; }

bool LBStatus::isFailed() const { return failed; }

int LBStatus::getMessageCount() const { return static_cast<int>(messages.size()); }

const LBMessage* LBStatus::getMessageAt(int index) const
{
    if (index < 0 || index >= getMessageCount()) {
        return nullptr;
    }
    return messages[static_cast<std::size_t>(index)];
}

const char* LBStatus::getClassName() const { return "LBStatus"; }
