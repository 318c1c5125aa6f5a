/*
 * Carries the total, available and reserved figures of a storage class; there are no setters, so a
 * changed report means a new object.
 */
#pragma once

#include <QMetaType>

#include <cstdint>
#include <memory>

// The capacity figures of one storage class.
class StorageReportVO
{
public:
    static constexpr std::int32_t ONLINE = 1;
    static constexpr std::int32_t USB = 2;
    static constexpr std::int32_t MARVOSS = 3;

    // Figures left out are 0, so a zero total can also mean that no figure was given. Explicit, so
    // a bare number does not turn into a report.
    explicit StorageReportVO(std::int32_t storageClass, double total = 0, double available = 0, double reserved = 0)
        : m_storageClass(storageClass), m_total(total), m_available(available), m_reserved(reserved)
    {
    }

    std::int32_t storageClass() const { return m_storageClass; }
    double total() const { return m_total; }
    double available() const { return m_available; }
    double reserved() const { return m_reserved; }

private:
    std::int32_t m_storageClass;
    double m_total;
    double m_available;
    double m_reserved;
};

Q_DECLARE_METATYPE(std::shared_ptr<StorageReportVO>)
