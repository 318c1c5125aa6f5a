/*
 * Lays out captions and values as two columns side by side and keeps the value labels in a list.
 * The texts are assigned by index, so the field list in the constructor and the text list in
 * showSong() must keep the same order. The values have a fixed width, set by fitWindowWidth(),
 * which has to be called again when the window's width changes.
 */
#include "viewers/MusicDetailsPanel.h"

#include "common/Constants.h"
#include "model/AudioVO.h"
#include "platform/ResourceManager.h"
#include "viewers/MusicControls.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>

MusicDetailsPanel::MusicDetailsPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("details"));
    setAttribute(Qt::WA_StyledBackground);
    // Installed before the first call of opacity(), which casts the widget's effect without a
    // check.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    opacity()->setOpacity(0.0);
    hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    // The captions have a widget of their own so that fitWindowWidth() can measure their column.
    m_captions = new QWidget(this);
    m_captions->setObjectName(QStringLiteral("detailsLabels"));
    auto *captions = new QVBoxLayout(m_captions);
    captions->setContentsMargins(0, 0, 0, 0);
    auto *values = new QVBoxLayout;
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("songNameDetail"), QStringLiteral("mobile.music.details.song")},
         {QStringLiteral("artistDetail"), QStringLiteral("mobile.music.details.artist")},
          {QStringLiteral("albumDetail"), QStringLiteral("mobile.music.details.album")},
           {QStringLiteral("durationDetail"), QStringLiteral("mobile.music.details.duration")}};
    for (const auto &[name, captionKey] : fields) {
        QLabel *caption = MusicControls::plainLabel(m_captions, name + QStringLiteral("Caption"));
        caption->setProperty("class", QStringLiteral("detailsCaption"));
        caption->setText(ResourceManager::instance().getString(Constants::BUNDLE_NAME, captionKey));
        captions->addWidget(caption);
        QLabel *value = MusicControls::plainLabel(this, name);
        value->setProperty("class", QStringLiteral("detailsValue"));
        values->addWidget(value);
        m_values.append(value);
    }
    row->addWidget(m_captions);
    row->addLayout(values);
}

QGraphicsOpacityEffect *MusicDetailsPanel::opacity() const
{
    return static_cast<QGraphicsOpacityEffect *>(graphicsEffect());
}

void MusicDetailsPanel::showSong(const std::shared_ptr<AudioVO> &song)
{
    const QStringList values =
        song ? QStringList{song->songName(), song->artist(), song->album(), song->durationFormatted()}
             : QStringList{QString(), QString(), QString(), QString()};
    // value() gives an empty text for an index past the end of the list.
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(values.value(i));
}

void MusicDetailsPanel::fitWindowWidth(int windowWidth)
{
    // The 30 is two margins of 8, the spacing of 6 and 4 pixels left free on each side. A window
    // of 360 with captions of 80 gives values of 250, and the panel is 8 + 80 + 6 + 250 + 8 = 352
    // wide.
    const int width = windowWidth - 30 - m_captions->sizeHint().width();
    for (QLabel *value : std::as_const(m_values))
        value->setFixedWidth(qMax(0, width));
}
