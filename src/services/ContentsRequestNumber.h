#pragma once

#include <QString>

// The number of one folder or album contents request. The directory and albums proxies give
// each request they send the next number, and the answer and failure notifications of that
// request carry it as their type, so that a screen can tell the answer to its own request
// from those to other requests of the same folder or album.
class ContentsRequestNumber
{
public:
    // A new number; never 0, which stands for no request.
    static quint64 next();
    static QString toType(quint64 number);
    // 0 for a type that carries no number.
    static quint64 fromType(const QString &type);

    ContentsRequestNumber() = delete;
};
