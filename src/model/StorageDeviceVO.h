/*
 * Describes a storage device as an observable record: construction fills every field silently, and
 * later changes through the setters notify listeners with the old and new value. The warning level
 * is kept as plain text and interpreted only when isDeviceFull() is asked.
 */
#pragma once

#include "model/EventDispatcher.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

// One storage device of the disk-space warnings: the device's own disk or a USB disk. Sizes
// are in megabytes.
class StorageDeviceVO : public EventDispatcher
{
public:
    // Compared with the warning text exactly, including case.
    static inline const QString WARNING_FULL = QStringLiteral("full");
    static inline const QString WARNING_ALMOST_FULL = QStringLiteral("almost_full");

    StorageDeviceVO(QString name, QString port, double size, double freeSpace, bool isMainStorage,
                    QString storageLocations, QString spaceWarning);

    QString name() const { return m_name; }
    void setName(const QString &v);
    QString port() const { return m_port; }
    void setPort(const QString &v);
    double size() const { return m_size; }
    void setSize(double v);
    double freeSpace() const { return m_freeSpace; }
    void setFreeSpace(double v);
    bool isMainStorage() const { return m_isMainStorage; }
    void setIsMainStorage(bool v);
    // Null when the device holds nothing named.
    QString storageLocations() const { return m_storageLocations; }
    void setStorageLocations(const QString &v);
    QString spaceWarning() const { return m_spaceWarning; }
    void setSpaceWarning(const QString &v);

    // Derived from size and freeSpace at each call; a view showing them has to refresh on the
    // events of those two properties.
    QString sizeFormatted() const;
    QString freeSpaceFormatted() const;
    // False for "almost_full" as well as for a null or unknown text.
    bool isDeviceFull() const { return m_spaceWarning == WARNING_FULL; }

private:
    // Shared by the setters; property is the name listeners receive, so it has to match the field
    // passed in.
    void setText(QString &field, const QString &value, QStringView property);
    void setNumber(double &field, double value, QStringView property);

    QString m_name;
    QString m_port;
    double m_size;
    double m_freeSpace;
    bool m_isMainStorage;
    QString m_storageLocations;
    QString m_spaceWarning;
};

using StorageDeviceList = QList<std::shared_ptr<StorageDeviceVO>>;

Q_DECLARE_METATYPE(std::shared_ptr<StorageDeviceVO>)
