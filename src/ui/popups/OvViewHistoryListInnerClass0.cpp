/*
 * Lays out one history row and fills its label from the entry that the row's data converts to.
 */
#include "ui/popups/OvViewHistoryListInnerClass0.h"

#include "ui/pictures/AssetIconFactory.h"

#include <QHBoxLayout>
#include <QLabel>

OvViewHistoryListInnerClass0::OvViewHistoryListInnerClass0(QWidget *parent) : OvItemRenderer(parent)
{
    setObjectName(QStringLiteral("historyEntry"));
    m_entryName = new QLabel(this);
    m_entryName->setObjectName(QStringLiteral("entryName"));
    m_entryName->setTextFormat(Qt::PlainText);
    // Presses on the name pass through to the row beneath it.
    m_entryName->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelDisplay(m_entryName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->addWidget(m_entryName, 1);
}

void OvViewHistoryListInnerClass0::setData(const QVariant &data)
{
    OvItemRenderer::setData(data);
    const AssetVO::Ptr entry = AssetIconFactory::toAsset(data);
    // Data without an entry empties the label, so a former name does not linger.
    setLabel(entry ? entry->name() : QString());
}
