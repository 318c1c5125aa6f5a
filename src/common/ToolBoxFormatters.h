#pragma once

#include "common/MarvossError.h"
#include "platform/XmlElement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class ICollectionView;

// The ToolBox's formatters and parsers: device texts to values and values to texts for the
// user, and the error list of a reply. They read no record, so every layer may use them.
namespace ToolBox {

extern const QString CSV_DELIM;

QString exportCSV(const QStringList &texts);

QString convertSize(const QString &size, bool rounded = false);
QString convertDiskSize(const QString &size);
QString convertDuration(const QString &seconds);
QString formatDuration(double seconds);
// The players' times (songs, positions, the sliders' tips): m:ss, from an hour on h:mm:ss, in
// whole seconds; a negative time or no number reads 0:00.
QString formatDurationShort(double seconds);
QString convertDateForService(const QDate &date);
QString convertType(const QString &type);

bool parseBoolean(const QString &text);
QDateTime parseDate(const QString &unixSeconds);
QString serializeDate(const QDateTime &date);

// The first empty slot in [start, start + count) of the view; for a filtered view the
// range is taken in the list beneath it from the item at start, and the index returned
// is one of that list. -1 when the range holds none or start lies outside the view.
double firstNullItemIndex(double start, double count, const ICollectionView &view);

// One error per direct `error` child of the element, in document order.
MarvossErrors buildMarvossErrors(const XmlElement::Ptr &reply);
bool hasErrors(const MarvossErrors &errors, const QList<std::int32_t> &codes);

} // namespace ToolBox
