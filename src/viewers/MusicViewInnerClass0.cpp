/*
 * Draws one row of the playlist: song title over artist, a mark on the selected row, and the
 * duration at the right. A change of the row's data or label runs showItem(), which fills the
 * texts; selection comes separately through setSelected() and switches the mark.
 */
#include "viewers/MusicViewInnerClass0.h"

#include "model/AudioVO.h"
#include "remote/ToolBox.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>

namespace {
QLabel *rowLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Taps belong to the row, which the list hears.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

MusicViewInnerClass0::MusicViewInnerClass0(QWidget *parent) : OvItemRenderer(parent)
{
    setObjectName(QStringLiteral("musicViewInnerClass0"));
    setAutoDrawBackground(false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 10, 6);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = rowLabel(this, QStringLiteral("label"));
    m_artist = rowLabel(this, QStringLiteral("artist"));
    texts->addWidget(m_label);
    texts->addWidget(m_artist);
    row->addLayout(texts, 1);
    m_statusIcon = rowLabel(this, QStringLiteral("statusIcon"));
    m_statusIcon->setFixedSize(48, 48);
    m_statusIcon->setPixmap(QIcon(QStringLiteral(":/images/music/playing.svg")).pixmap(48, 48));
    m_statusIcon->hide();
    row->addWidget(m_statusIcon);
    m_duration = rowLabel(this, QStringLiteral("duration"));
    m_duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_duration->setMinimumWidth(64);
    row->addWidget(m_duration);
    connect(this, &OvItemRenderer::dataChange, this, &MusicViewInnerClass0::showItem);
    connect(this, &OvItemRenderer::labelChanged, this, &MusicViewInnerClass0::showItem);
}

void MusicViewInnerClass0::setSelected(bool selected)
{
    OvItemRenderer::setSelected(selected);
    // A hidden widget takes no room in the layout, so the texts gain the mark's width on
    // unselected rows.
    m_statusIcon->setVisible(selected);
}

void MusicViewInnerClass0::showItem()
{
    // An empty slot (its page not in yet) shows an empty row.
    const auto song = std::dynamic_pointer_cast<AudioVO>(data().value<AssetVO::Ptr>());
    // An entry that is no song falls back on the row's label and has neither artist nor duration.
    m_label->setText(song ? song->songName() : label());
    m_artist->setText(song ? song->artist() : QString());
    // Hiding an empty artist line leaves its height to the title.
    m_artist->setVisible(!m_artist->text().isEmpty());
    m_duration->setText(song ? ToolBox::formatDurationShort(song->duration().toDouble()) : QString());
}

QSize MusicViewInnerClass0::sizeHint() const
{
    // MusicPlaylistView passes the same constant to setRowHeight(), so the row's own hint and the
    // list agree.
    return {OvItemRenderer::sizeHint().width(), ROW_HEIGHT};
}

void MusicViewInnerClass0::drawBackground(QPainter &painter)
{
    // Only a hairline between the rows.
    painter.setPen(QColor(255, 255, 255, 28));
    // Starts at the layout's left margin of 14 and takes the last pixel line: in a row 60 high
    // that is y = 59.
    painter.drawLine(14, height() - 1, width() - 1, height() - 1);
}
