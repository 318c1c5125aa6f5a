/*
 * Chooses the IMarvoss that callers get: the one last set, or the shared MarvossRemoteStub while
 * that is null.
 */
#include "remote/Marvoss.h"

#include "remote/MarvossRemoteStub.h"

namespace {
std::shared_ptr<IMarvoss> &replacement()
{
    static std::shared_ptr<IMarvoss> r;
    return r;
}
}

std::shared_ptr<IMarvoss> Marvoss::getInstance()
{
    if (const std::shared_ptr<IMarvoss> &r = replacement())
        return r;
    return MarvossRemoteStub::getInstance();
}

void Marvoss::setInstance(std::shared_ptr<IMarvoss> marvoss)
{
    replacement() = std::move(marvoss);
}
