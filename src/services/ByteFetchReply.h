#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// The outcome of one raw-bytes download.
struct ByteFetchReply
{
    // The request never got a complete HTTP answer (connection, time-out, reading).
    bool transportFailed = false;
    QString transportError;
    int status = 0;
    // The Content-Length the server announced, -1 when it sent none.
    qint64 contentLength = -1;
    QByteArray body;
};

Q_DECLARE_METATYPE(ByteFetchReply)
