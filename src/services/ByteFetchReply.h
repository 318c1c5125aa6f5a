#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <any>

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
    // What the fetch's preparation made of the reply (IByteFetcher::Preparation), if anything.
    std::any prepared;

    // The whole of a successful answer: status 200 and at least the bytes announced.
    bool isWhole() const
    {
        return !transportFailed && status == 200 && (contentLength < 0 || body.size() >= contentLength);
    }
};

Q_DECLARE_METATYPE(ByteFetchReply)
