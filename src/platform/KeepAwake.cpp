/*
 * Holds the one idle-mode object in a shared pointer and makes a DBusKeepAwake when it is used
 * while empty.
 */
#include "platform/KeepAwake.h"

#include "platform/DBusKeepAwake.h"

namespace {
std::shared_ptr<IKeepAwake> &slot()
{
    static std::shared_ptr<IKeepAwake> keepAwake;
    return keepAwake;
}
} // namespace

IKeepAwake &KeepAwake::instance()
{
    std::shared_ptr<IKeepAwake> &current = slot();
    if (!current)
        current = std::make_shared<DBusKeepAwake>();
    return *current;
}

void KeepAwake::setInstance(std::shared_ptr<IKeepAwake> keepAwake)
{
    // This may destroy the previous object, so references from instance() should not be kept.
    slot() = std::move(keepAwake);
}
