#pragma once

#include "model/AssetVO.h"

// A folder of the device. Its DMA sharing pushes down to its sub-folders.
class FolderVO : public AssetVO
{
public:
    static inline const QString DMA_SHARE_INHERITED = QStringLiteral("inherited");

    static std::shared_ptr<FolderVO> create(XmlElement::Ptr element = nullptr, bool caching = true);
    FolderVO(ConstructKey key, XmlElement::Ptr element) : AssetVO(key, std::move(element)) {}

    QString lastModified() const override;
    void setLastModified(const QString &value) override;
    QString sharingWithDMA() const;
    // A new value pushes down to every sub-folder: "inherited" for "true", else the value.
    void setSharingWithDMA(const QString &value);
    QString mountPath() const;
    void setMountPath(const QString &value);
    bool isMainStorage() const;
    void setIsMainStorage(bool value);

    bool isDMAShared() const;
    bool isDMAShareInherited() const;
    bool isExternalDrive() const { return !mountPath().isEmpty(); }

    void updateVO(const AssetVO &other, std::int32_t start = -1) override;
};

Q_DECLARE_METATYPE(std::shared_ptr<FolderVO>)
