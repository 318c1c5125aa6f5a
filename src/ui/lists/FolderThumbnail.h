#pragma once

#include "model/FolderVO.h"
#include "ui/lists/OvItemRenderer.h"

class FolderThumbnailImage;
class QLabel;

// A folder tile of a list: the folder's picture (FolderThumbnailImage), its name, and the
// line with its numbers of files and folders. Names and numbers follow the folder record as
// it is updated in place; the picture follows its child list.
class FolderThumbnail : public OvItemRenderer
{
    Q_OBJECT

public:
    explicit FolderThumbnail(QWidget *parent = nullptr);
    ~FolderThumbnail() override;

    void setData(const QVariant &data) override;
    const std::shared_ptr<FolderVO> &folder() const { return m_folder; }

    static QString getLabel(const FolderVO &folder);
    // "(" files " " <files> ", " folders " " <folders> ")"; empty while no listing has reached it.
    static QString getDetails(const FolderVO &folder);

    FolderThumbnailImage *image() const { return m_image; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *detailsLabel() const { return m_details; }

private:
    void updateTexts();
    void release();

    std::shared_ptr<FolderVO> m_folder;
    FolderThumbnailImage *m_image;
    QLabel *m_name;
    QLabel *m_details;
};
