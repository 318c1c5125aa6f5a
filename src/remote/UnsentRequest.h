#pragma once

#include "common/MarvossError.h"

#include <QStringView>

#include <functional>

// A request that the server stub does not send because an input it needs is missing: a
// record, the href or URI that forms its path, or the session's start parameters. The
// caller still hears of it through its fault callback, on a later turn of the event loop
// as for any reply, with one OV_ERR_MISSING_ARGUMENTS error. Nothing goes to the shell. As
// for a reply, a user who has signed out by then hears nothing: the release function of
// the request's RequestReleaseScope runs instead.
class UnsentRequest
{
public:
    static MarvossErrors errors(QStringView operation, QStringView missing);
    // Runs the fault delivery on the next turn of the event loop (at once without one), or
    // the release function when the signed-in user of now has left by then.
    static void deliver(std::function<void()> fault);

    // Calls fault(values..., errors) on the next turn of the event loop.
    template <typename Fault, typename... Values>
    static void faultLast(QStringView operation, QStringView missing, Fault fault, Values... values)
    {
        deliver([fault = std::move(fault), errors = errors(operation, missing), values...] {
            if (fault)
                fault(values..., errors);
        });
    }
    // Calls fault(errors, values...) on the next turn of the event loop.
    template <typename Fault, typename... Values>
    static void faultFirst(QStringView operation, QStringView missing, Fault fault, Values... values)
    {
        deliver([fault = std::move(fault), errors = errors(operation, missing), values...] {
            if (fault)
                fault(errors, values...);
        });
    }

    UnsentRequest() = delete;
};
