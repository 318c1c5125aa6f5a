/*
 * Stores the device's fields and announces changes to listeners. The setters go through a compare,
 * store, notify sequence, so an unchanged value raises no event and a listener that reads the
 * device back sees the new value. The formatted sizes are computed on request and raise no event
 * of their own.
 */
#include "model/StorageDeviceVO.h"

#include "common/ToolBoxFormatters.h"
#include "model/FieldRules.h"

StorageDeviceVO::StorageDeviceVO(QString name, QString port, double size, double freeSpace, bool isMainStorage,
                                 QString storageLocations, QString spaceWarning)
    : m_name(std::move(name)), m_port(std::move(port)), m_size(size), m_freeSpace(freeSpace),
      m_isMainStorage(isMainStorage), m_storageLocations(std::move(storageLocations)),
      m_spaceWarning(std::move(spaceWarning))
{
}

void StorageDeviceVO::setText(QString &field, const QString &value, QStringView property)
{
    // QString compares null and empty as equal, so the null test is what lets a change from
    // "nothing named" to an empty text be announced.
    if (field == value && field.isNull() == value.isNull())
        return;
    const QString old = std::exchange(field, value);
    notifyPropertyChange(property, old, value);
}

void StorageDeviceVO::setNumber(double &field, double value, QStringView property)
{
    // NaN differs from itself, so setting NaN over NaN still notifies.
    if (field == value)
        return;
    const double old = std::exchange(field, value);
    notifyPropertyChange(property, old, value);
}

void StorageDeviceVO::setName(const QString &v) { setText(m_name, v, u"name"); }
void StorageDeviceVO::setPort(const QString &v) { setText(m_port, v, u"port"); }
void StorageDeviceVO::setSize(double v) { setNumber(m_size, v, u"size"); }
void StorageDeviceVO::setFreeSpace(double v) { setNumber(m_freeSpace, v, u"freeSpace"); }
void StorageDeviceVO::setStorageLocations(const QString &v) { setText(m_storageLocations, v, u"storageLocations"); }
void StorageDeviceVO::setSpaceWarning(const QString &v) { setText(m_spaceWarning, v, u"spaceWarning"); }

void StorageDeviceVO::setIsMainStorage(bool v)
{
    if (m_isMainStorage == v)
        return;
    m_isMainStorage = v;
    // Past the early return the old value can only be the opposite of v.
    notifyPropertyChange(u"isMainStorage", !v, v);
}

QString StorageDeviceVO::sizeFormatted() const
{
    // Megabytes to bytes: 4096 gives 4294967296, beyond 32 bits but exact in a double.
    return ToolBox::convertSize(FieldRules::numberText(m_size * 1024 * 1024));
}

QString StorageDeviceVO::freeSpaceFormatted() const
{
    return ToolBox::convertSize(FieldRules::numberText(m_freeSpace * 1024 * 1024));
}
