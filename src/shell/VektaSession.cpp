/*
 * Keeps values in a hash by name: storing a name again replaces its value, and an absent name
 * reads as an invalid QVariant.
 */
#include "shell/VektaSession.h"

const QString VektaSession::SHOW_ML_TIPS = QStringLiteral("showMLTips");
const QString VektaSession::UNSUPPORTED_VIDEO_PROMPT = QStringLiteral("unsupportedVideoPrompt");

void VektaSession::setVariable(const QString &name, const QVariant &value)
{
    m_variables.insert(name, value);
}

QVariant VektaSession::getVariable(const QString &name) const
{
    return m_variables.value(name);
}

void VektaSession::removeVariable(const QString &name)
{
    m_variables.remove(name);
}
