/*
 * Shows one folder record as a tile and keeps its texts current by listening to the record.
 * setData() moves the subscription from the old folder to the new one, and updateTexts() fills
 * both labels after that and after each change event. The tile shares ownership of the folder
 * while it shows it.
 */
#include "ui/lists/FolderThumbnail.h"

#include "common/Constants.h"
#include "model/PropertyChangeEvent.h"
#include "platform/ResourceManager.h"
#include "ui/pictures/AssetIconFactory.h"
#include "ui/pictures/FolderThumbnailImage.h"

#include <QLabel>
#include <QVBoxLayout>

FolderThumbnail::FolderThumbnail(QWidget *parent) : OvItemRenderer(parent)
{
    setObjectName(QStringLiteral("folderThumbnail"));
    m_image = new FolderThumbnailImage(this);
    m_image->setSize(FolderThumbnailImage::SIZE_MEDIUM);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("folderName"));
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("folderDetails"));
    for (QLabel *label : {m_name, m_details}) {
        label->setAlignment(Qt::AlignHCenter);
        label->setTextFormat(Qt::PlainText);
        // Presses on the texts go through to the tile, which handles the pointer for its whole
        // area.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setLabelDisplay(m_name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    column->addWidget(m_image, 0, Qt::AlignHCenter);
    column->addWidget(m_name);
    column->addWidget(m_details);
    column->addStretch(1);
}

FolderThumbnail::~FolderThumbnail()
{
    // The listener captures this tile, and the folder may outlive it through other owners, so the
    // subscription has to end here.
    release();
}

QString FolderThumbnail::getLabel(const FolderVO &folder)
{
    return folder.name();
}

QString FolderThumbnail::getDetails(const FolderVO &folder)
{
    // A root that no listing has reached (not yet, or its listing failed) has no counts to show.
    if (!folder.isInitialized())
        return {};
    const ResourceManager &texts = ResourceManager::instance();
    return u'(' + QString::number(folder.numberFiles()) + u' '
           + texts.getString(Constants::BUNDLE_NAME, QStringLiteral("common.views.folderThumbnail.files"))
                             + QStringLiteral(", ") + QString::number(folder.numberFolders()) + u' '
                                              + texts.getString(Constants::BUNDLE_NAME,
                                                                QStringLiteral("common.views.folderThumbnail.folders"))
                                                                + u')';
}

void FolderThumbnail::release()
{
    // Unsubscribes while the pointer is still held; after the reset the record could no longer be
    // reached.
    if (m_folder)
        m_folder->removeEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this);
    m_folder.reset();
}

void FolderThumbnail::setData(const QVariant &data)
{
    OvItemRenderer::setData(data);
    // An item that is not a folder gives null, and the tile then shows empty texts.
    const auto folder = std::dynamic_pointer_cast<FolderVO>(AssetIconFactory::toAsset(data));
    // The same record given again keeps its one subscription; listening again without release()
    // would add a second.
    if (folder != m_folder) {
        release();
        m_folder = folder;
        if (folder)
            folder->addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, this,
                                     [this](const PropertyChangeEvent &) { updateTexts(); });
    }
    // Done for an unchanged folder as well, so feeding the item again also passes the folder to
    // the picture again.
    m_image->setSource(m_folder);
    updateTexts();
}

void FolderThumbnail::updateTexts()
{
    // Both texts are set on every call, so a tile recycled for an item without a folder keeps
    // nothing of the previous one.
    setLabel(m_folder ? getLabel(*m_folder) : QString());
    m_details->setText(m_folder ? getDetails(*m_folder) : QString());
}
