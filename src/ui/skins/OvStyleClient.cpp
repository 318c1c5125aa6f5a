#include "ui/skins/OvStyleClient.h"

#include "common/Constants.h"
#include "platform/StyleManager.h"

#include <QMetaObject>

std::optional<QVariant> OvStyleClient::getStyle(const QString &name) const
{
    auto own = m_styles.constFind(name);
    if (own != m_styles.cend())
        return *own;
    const StyleManager &styles = StyleManager::instance();
    if (!m_styleName.isEmpty()) {
        if (auto value = styles.getStyle(u'.' + m_styleName, name))
            return value;
    }
    for (const QMetaObject *type = styleType(); type; type = type->superClass()) {
        if (auto value = styles.getStyle(QString::fromLatin1(type->className()), name))
            return value;
    }
    return styles.getStyle(Constants::GLOBAL_CSS_DECL, name);
}

void OvStyleClient::setStyleValue(const QString &name, const QVariant &value)
{
    if (value.isValid())
        m_styles.insert(name, value);
    else
        m_styles.remove(name);
    styleChanged(name);
}

void OvStyleClient::setStyleName(const QString &name)
{
    if (m_styleName == name)
        return;
    m_styleName = name;
    styleChanged(QString());
}

std::optional<double> OvStyleClient::numberStyle(const QString &name) const
{
    const auto value = getStyle(name);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

double OvStyleClient::numberStyle(const QString &name, double fallback) const
{
    return numberStyle(name).value_or(fallback);
}

std::optional<QColor> OvStyleClient::toColor(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    if (value.metaType() == QMetaType::fromType<double>() || value.metaType() == QMetaType::fromType<int>()) {
        const double number = value.toDouble();
        if (number < 0 || number > 0xffffff)
            return std::nullopt;
        return QColor::fromRgb(QRgb(number));
    }
    QString text = value.toString().trimmed();
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        text = u'#' + text.mid(2);
    const QColor color = QColor::fromString(text);
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

std::optional<QColor> OvStyleClient::colorStyle(const QString &name) const
{
    const auto value = getStyle(name);
    return value ? toColor(*value) : std::nullopt;
}

QList<QColor> OvStyleClient::colorListStyle(const QString &name) const
{
    const auto value = getStyle(name);
    if (!value)
        return {};
    QVariantList entries;
    if (value->metaType() == QMetaType::fromType<QVariantList>())
        entries = value->toList();
    else if (value->metaType() == QMetaType::fromType<QString>())
        for (const QString &part : value->toString().split(u',', Qt::SkipEmptyParts))
            entries.append(part);
    else
        entries.append(*value);
    QList<QColor> colors;
    for (const QVariant &entry : std::as_const(entries)) {
        if (const auto color = toColor(entry))
            colors.append(*color);
    }
    return colors;
}

QString OvStyleClient::textStyle(const QString &name) const
{
    const auto value = getStyle(name);
    return value ? value->toString() : QString();
}
