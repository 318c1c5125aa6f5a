#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class BackupAssetVO;
class UserVO;

// A request to back up, restore, delete or unschedule backup nodes on one storage class.
class BackupJobVO
{
public:
    static constexpr std::int32_t BACKUP = 1;
    static constexpr std::int32_t RESTORE = 2;
    static constexpr std::int32_t DELETE = 3;
    static constexpr std::int32_t UNSCHEDULE = 4;
    static constexpr std::int32_t ONLINE = 1;
    static constexpr std::int32_t USB = 2;

    using Assets = QList<std::shared_ptr<BackupAssetVO>>;

    // No assets at all (std::nullopt) is not the same as an empty list: a backup job without
    // assets backs up everything.
    BackupJobVO(std::optional<Assets> assets, std::shared_ptr<UserVO> user, std::int32_t jobType, std::int32_t storageClass)
        : m_assets(std::move(assets)), m_user(std::move(user)), m_jobType(jobType), m_storageClass(storageClass)
    {
    }

    std::optional<Assets> m_assets;
    std::shared_ptr<UserVO> m_user;
    std::int32_t m_jobType;
    std::int32_t m_storageClass;
    QString m_status;
};

Q_DECLARE_METATYPE(std::shared_ptr<BackupJobVO>)
