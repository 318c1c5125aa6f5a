#pragma once

#include "platform/HttpResponse.h"

#include <QString>

// A request that ended without a reply: an HTTP error status, the time-out, no connection.
struct FaultEvent
{
    HttpError error = HttpError::Other;
    int status = 0;
    // Built from the failure kind and the status, never from the URL: safe to log and show.
    QString faultString;
};
