#include "services/ContentsRequestNumber.h"

quint64 ContentsRequestNumber::next()
{
    // The user-interface thread's alone, as every request.
    static quint64 last = 0;
    return ++last;
}

QString ContentsRequestNumber::toType(quint64 number)
{
    return QString::number(number);
}

quint64 ContentsRequestNumber::fromType(const QString &type)
{
    bool ok = false;
    const quint64 number = type.toULongLong(&ok);
    return ok ? number : 0;
}
