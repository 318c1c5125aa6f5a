/*
 * Pairs a storage class with an availability code; the class is fixed at construction, while the
 * code can be replaced later without a range check.
 */
#pragma once

#include <QMetaType>

#include <cstdint>
#include <memory>

// Whether one backup storage class can be used.
class StorageAvailabilityVO
{
public:
    static constexpr std::int32_t ONLINE = 1;
    static constexpr std::int32_t USB = 2;
    // Codes for available(): zero and the negative values are different ways of not being usable,
    // so test for equality with AVAILABLE, not for non-zero.
    static constexpr std::int32_t AVAILABLE = 1;
    static constexpr std::int32_t UNAVAILABLE = 0;
    static constexpr std::int32_t ACCOUNT_NOT_PROVISIONED = -1;
    static constexpr std::int32_t NOT_ENABLED = -2;

    StorageAvailabilityVO(std::int32_t storageClass, std::int32_t available)
        : m_storageClass(storageClass), m_available(available)
    {
    }

    std::int32_t storageClass() const { return m_storageClass; }
    std::int32_t available() const { return m_available; }
    void setAvailable(std::int32_t v) { m_available = v; }

private:
    std::int32_t m_storageClass;
    std::int32_t m_available;
};

Q_DECLARE_METATYPE(std::shared_ptr<StorageAvailabilityVO>)
