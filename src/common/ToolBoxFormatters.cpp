/*
 * Turns device texts into values and values into texts for the user, and collects the errors of a
 * reply. Incoming numbers go through EcmaScript::parseInt, where text that holds no number comes
 * out as NaN, so the functions that parse test for NaN before they choose a result. Unit and type
 * names are looked up in one resource bundle through a shared helper. Nothing is remembered
 * between calls, so they can be made in any order.
 */
#include "common/ToolBoxFormatters.h"

#include "common/Constants.h"
#include "platform/EcmaScript.h"
#include "platform/ICollectionView.h"
#include "platform/ResourceManager.h"

#include <QLoggingCategory>

#include <cmath>

const QString ToolBox::CSV_DELIM = QStringLiteral(",");

// The one category of the ToolBox functions, whichever layer's file they sit in.
Q_LOGGING_CATEGORY(lcToolBox, "common.util.ToolBox", QtCriticalMsg)

namespace {

QString text(const QString &key)
{
    return ResourceManager::instance().getString(Constants::BUNDLE_NAME, key);
}

double jsRound(double x)
{
    return EcmaScript::round(x);
}

// Expects a whole number from 0 up: 5 gives "05" and 12 stays "12".
QString twoDigits(double value)
{
    const QString s = EcmaScript::numberToString(value);
    return value < 10 ? u'0' + s : s;
}

} // namespace

QString ToolBox::exportCSV(const QStringList &texts)
{
    return texts.join(CSV_DELIM);
}

QString ToolBox::convertSize(const QString &size, bool rounded)
{
    const double n = EcmaScript::parseInt(size);
    struct Unit { double bytes; const char *key; };
    // Largest unit first, because the loop takes the first one the size reaches; in the reverse
    // order a size of many gigabytes would be shown in KB.
    static const Unit units[] = {
        {1024.0 * 1024 * 1024 * 1024, "preferences.admin.diskspace.units.TB"},
        {1024.0 * 1024 * 1024, "preferences.admin.diskspace.units.GB"},
        {1024.0 * 1024, "preferences.admin.diskspace.units.MB"},
        {1024.0, "preferences.admin.diskspace.units.KB"},
    };
    if (!std::isnan(n)) {
        for (const Unit &unit : units) {
            if (n >= unit.bytes) {
                // For 1536 bytes, 1536 * 100 / 1024 = 150 gives 1.5, while the rounded form gives
                // 2: scaling by 100 before rounding keeps up to two decimals.
                const double value = rounded ? jsRound(n / unit.bytes) : jsRound(n * 100 / unit.bytes) / 100;
                return EcmaScript::numberToString(value) + text(QLatin1String(unit.key));
            }
        }
    }
    // Below 1024, and for text that holds no number, the text itself is shown and not the parsed
    // value.
    return size + text(QStringLiteral("preferences.admin.diskspace.units.Byte"));
}

QString ToolBox::convertDiskSize(const QString &size)
{
    const double n = EcmaScript::parseInt(size);
    // The input counts kilobytes, since two divisions by 1024 lead to gigabytes: "1610612736"
    // gives 1536 here, then 1536 * 10 / 1024 = 15, shown as 1.5 with the TB text.
    const double g = jsRound(n / 1024 / 1024);
    // NaN has to be caught here: NaN < 1024 is false and would lead to the TB branch.
    if (std::isnan(g) || g < 1024)
        return EcmaScript::numberToString(g) + text(QStringLiteral("preferences.admin.diskspace.units.GB"));
    return EcmaScript::numberToString(jsRound(g * 10 / 1024) / 10)
        + text(QStringLiteral("preferences.admin.diskspace.units.TB"));
}

QString ToolBox::convertDuration(const QString &seconds)
{
    if (seconds.isEmpty())
        return QStringLiteral("");
    const double n = EcmaScript::parseInt(seconds);
    return std::isnan(n) ? QStringLiteral("") : formatDuration(n);
}

QString ToolBox::formatDuration(double seconds)
{
    double s = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    if (s == 0)
        return QStringLiteral("00:00:00");
    QString out;
    // For 3725 this gives "1:" with 125 left, then "02:" with 5 left, then "05": "1:02:05". Hours
    // from one up get no leading zero, while 65 gives "00:01:05".
    if (s >= 3600) {
        out += EcmaScript::numberToString(std::floor(s / 3600)) + u':';
        s = std::fmod(s, 3600);
    } else {
        out += u"00:";
    }
    if (s >= 60) {
        out += twoDigits(std::floor(s / 60)) + u':';
        s = std::fmod(s, 60);
    } else {
        out += u"00:";
    }
    out += twoDigits(std::floor(s));
    return out;
}

QString ToolBox::formatDurationShort(double seconds)
{
    // Rounding down first keeps 59.9 at 0:59; infinity is treated as no number.
    const double s = std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0;
    const double minutes = std::floor(std::fmod(s, 3600) / 60);
    const QString rest = u':' + twoDigits(std::fmod(s, 60));
    if (s < 3600)
        return EcmaScript::numberToString(minutes) + rest;
    return EcmaScript::numberToString(std::floor(s / 3600)) + u':' + twoDigits(minutes) + rest;
}

QString ToolBox::convertDateForService(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ToolBox::convertType(const QString &type)
{
    // An empty result is read as no entry for the type; a type ending in ".pdf" then becomes "PDF
    // File".
    const QString known = text(u"mediaLibrary.listView.mimetype." + type);
    if (!known.isEmpty())
        return known;
    const qsizetype dot = type.lastIndexOf(u'.');
    if (dot >= 0)
        return type.mid(dot + 1).toUpper() + u" File";
    return QStringLiteral("File");
}

bool ToolBox::parseBoolean(const QString &text)
{
    return text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1";
}

QDateTime ToolBox::parseDate(const QString &unixSeconds)
{
    const double seconds = EcmaScript::parseInt(unixSeconds);
    // The limit is the ECMAScript date range, 100 million days either side of 1970; it also keeps
    // the milliseconds below well inside qint64.
    if (std::isnan(seconds) || std::abs(seconds) > 8.64e12)
        return QDateTime(); // no date, like an invalid Date
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC);
}

QString ToolBox::serializeDate(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("NaN");
    return EcmaScript::numberToString(double(date.toMSecsSinceEpoch()) / 1000);
}

double ToolBox::firstNullItemIndex(double start, double count, const ICollectionView &view)
{
    if (std::isnan(start) || std::isnan(count) || count <= 0)
        return -1;
    const qsizetype from = start < 0 ? 0 : qsizetype(start);
    const ICollectionView *list = &view;
    qsizetype index = from;
    if (const ICollectionView *source = view.source()) {
        // Rows past the filtered view have no slot beneath them, so they are turned away before
        // the index is translated.
        if (from >= view.length())
            return -1;
        index = view.sourceIndexOf(from);
        if (index < 0)
            return -1;
        list = source;
    }
    // With start 3, count 4 and 5 slots the end is 5, so slots 3 and 4 are tested; a start past
    // the end never enters the loop.
    const double end = std::min(double(index) + count, double(list->length()));
    for (; double(index) < end; ++index) {
        if (list->isEmptyAt(index))
            return double(index);
    }
    return -1;
}

MarvossErrors ToolBox::buildMarvossErrors(const XmlElement::Ptr &reply)
{
    MarvossErrors errors;
    if (!reply)
        return errors;
    for (const XmlElement::Ptr &child : reply->children()) {
        if (!child->hasName(u"error"))
            continue;
        const QString message = child->attribute(u"msg");
        const double code = EcmaScript::parseInt(child->attribute(u"code"));
        // A null message becomes an empty text and a code that is no number becomes 0, so such an
        // error is still listed.
        errors.append(MarvossError(message.isNull() ? QStringLiteral("") : message,
                                   std::isnan(code) ? 0 : EcmaScript::toInt32(code), child));
    }
    return errors;
}

bool ToolBox::hasErrors(const MarvossErrors &errors, const QList<std::int32_t> &codes)
{
    for (const MarvossError &error : errors) {
        if (codes.contains(error.errorID()))
            return true;
    }
    return false;
}
